/*
 * Builds display names by random draws from three lists held in memory, and fills those lists from
 * a JSON names file. FillFields has to succeed before Generate can give anything but an empty
 * string. Every draw comes from the one rand member, so the order of the draws decides which names
 * a given random state yields. The parsed file is kept in function statics that all RandomName
 * objects share, and each load copies the lists out of them.
 */
#include "ui/random_name.h"

#include <algorithm>

#include "host/core/content_cache.h"
#include "host/core/engine.h"
#include "ui/name_list.h"

namespace {

constexpr char kInitials[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// sizeof counts the closing zero byte as well, so 27 - 1 leaves the 26 letters.
constexpr int kInitialCount = sizeof(kInitials) - 1;

// The list must not be empty, which both calls in Generate check first. The upper bound of Range
// is exclusive, so the size itself is never drawn as an index.
const std::string& Pick(const std::vector<std::string>& list, util::Random& rand) {
    return list[static_cast<size_t>(rand.Range(0, static_cast<int>(list.size())))];
}

}  // namespace

std::string RandomName::Generate(Sex sex, int middle, bool isInital, bool getLast) {
    const std::vector<std::string>& firstNames = sex == Sex::Female ? Female : Male;
    if (firstNames.empty()) return {};
    std::string name = Pick(firstNames, rand);
    // Drawn before the middle parts whatever getLast says, so the flag does not change which
    // middle parts follow from the same random state.
    const std::string* last = Last.empty() ? nullptr : &Pick(Last, rand);
    name += ' ';
    for (int i = 0; i < middle; ++i) {
        if (isInital) {
            name += kInitials[rand.Range(0, kInitialCount)];
            name += '.';
        } else {
            name += Pick(firstNames, rand);
        }
        name += ' ';
    }
    if (getLast && last) name += *last;
    return name;
}

std::vector<std::string> RandomName::RandomNames(int number, int maxMiddleNames,
                                                 std::optional<Sex> sex,
                                                 std::optional<bool> initials) {
    std::vector<std::string> names;
    if (number <= 0) return names;
    // Clamping before the + 1 below also keeps that sum from overflowing for a huge argument.
    const int maxMiddle = std::clamp(maxMiddleNames, 0, kMaxMiddleNames);
    names.reserve(static_cast<size_t>(number));
    for (int i = 0; i < number; ++i) {
        const Sex s = sex ? *sex : static_cast<Sex>(rand.Range(0, 2));
        const bool useInitials = initials ? *initials : rand.Range(0, 2) == 1;
        const int middle = rand.Range(0, maxMiddle + 1);
        names.push_back(Generate(s, middle, useInitials, false));
    }
    return names;
}

host::Result<void> RandomName::FillFields(const std::filesystem::path& file) {
    const std::string label = file.string();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return host::Failure{label + ": the names file does not exist"};
    }
    if (!std::filesystem::is_regular_file(file, ec)) {
        return host::Failure{label + ": the names file is not a regular file"};
    }
    // Every scene load fills the lists again; the file is read each time, but parsed only when
    // its bytes differ from those parsed last.
    static std::string keptText;
    static std::string keptLabel;
    static NameList kept;
    std::string text;
    if (!host::ContentCache::Current().ReadText(file, text)) {
        return host::Failure{label + ": cannot read the names file"};
    }
    // An empty kept text means nothing has been parsed yet, so it never counts as a match.
    if (text != keptText || label != keptLabel || keptText.empty()) {
        host::Result<NameList> parsed = NameList::Parse(text, label);
        // Leaving here keeps both the kept lists and this object's lists as they were.
        if (!parsed.ok()) return host::Failure{parsed.error()};
        kept = std::move(parsed).value();
        keptText = std::move(text);
        keptLabel = label;
    }
    Male = kept.boys;
    Female = kept.girls;
    Last = kept.last;
    return {};
}

host::Result<void> RandomName::FillFields() {
    return FillFields(DefaultNamesFile());
}

std::filesystem::path RandomName::DefaultNamesFile() {
    const std::filesystem::path folder =
        host::Engine::HasCurrent() ? host::Engine::Current().contentFolder() : "content";
    return folder / "names.json";
}
