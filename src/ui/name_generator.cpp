/*
 * Loads name lists on waking and then makes names on request. Two generators are involved: the
 * global one draws the form of each name, while nameGen.rand, reseeded by every public call,
 * decides what goes into it. Repeating a seed therefore repeats a name only when the same form is
 * drawn.
 */
#include "ui/name_generator.h"

#include <cmath>
#include <limits>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/platform/wall_clock.h"

namespace {

struct NameForm {
    Sex sex;
    int middle;
    bool isInital;
};

// Forms 1 to 4, in the order the form draw numbers them.
constexpr NameForm kForms[] = {
    {Sex::Male, 1, true},
    {Sex::Female, 1, true},
    {Sex::Female, 0, false},
    {Sex::Male, 0, false},
};

// Truncates toward zero without leaving the int range (a float conversion out of range would be
// undefined).
long long TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    constexpr float kLow = static_cast<float>(std::numeric_limits<int>::min());
    // The largest int is not representable as a float and rounds up to 2147483648, so the
    // comparison below must be >= to keep that value out of the cast.
    constexpr float kHigh = static_cast<float>(std::numeric_limits<int>::max());
    if (value <= kLow) return std::numeric_limits<int>::min();
    if (value >= kHigh) return std::numeric_limits<int>::max();
    return static_cast<long long>(std::trunc(value));
}

// Seeds wrap modulo 2^32, so a negative sum still makes a valid, repeatable seed.
std::uint32_t SeedFrom(long long value) {
    // A sum of -1 becomes seed 4294967295.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(value));
}

// Scene data names the file; it may not reach out of the content folder.
bool StaysInside(const std::filesystem::path& relative) {
    if (relative.has_root_path()) return false;
    // Compares whole path components: "a/../b.json" is refused, while "a..b.json" passes.
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

void WarnIfEmpty(const std::vector<std::string>& list, const std::string& file, const char* key) {
    if (list.empty()) {
        host::Log::Warning(file + ": no names under '" + key + "'; names that need them are empty");
    }
}

}  // namespace

void NameGenerator::Awake() {
    if (_NamesFile.empty()) return;
    if (!StaysInside(_NamesFile)) {
        host::Log::Error("NameGenerator: _NamesFile '" + _NamesFile +
                         "' must be a relative path inside the content folder; no names loaded");
        return;
    }
    const std::filesystem::path file = host::Engine::Current().contentFolder() / _NamesFile;
    if (const host::Result<void> loaded = nameGen.FillFields(file); !loaded.ok()) {
        host::Log::Error("NameGenerator: " + loaded.error());
        return;
    }
    // An empty list is only a warning, since other forms still work: without "girls", the two male
    // forms are unaffected.
    WarnIfEmpty(nameGen.Male, file.string(), "boys");
    WarnIfEmpty(nameGen.Female, file.string(), "girls");
    WarnIfEmpty(nameGen.Last, file.string(), "last");
}

std::string NameGenerator::GetRandomName() {
    nameGen.rand = util::Random(SeedFrom(CurrentSecond()));
    return NameInRandomForm();
}

// An int argument selects the list overload instead, so a caller holding an integer number must
// convert it to float to get a single name.
std::string NameGenerator::GetRandomName(float random) {
    nameGen.rand = util::Random(SeedFrom(CurrentSecond() + TruncateToInt(random)));
    return NameInRandomForm();
}

std::vector<std::string> NameGenerator::GetRandomName(int count) {
    std::vector<std::string> names;
    if (count <= 0) return names;
    // Seeded once, outside the loop; reseeding for each name would make names of the same form
    // identical within a second.
    nameGen.rand = util::Random(SeedFrom(CurrentSecond()));
    names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(NameInRandomForm());
    return names;
}

int NameGenerator::CurrentSecond() const {
    return secondSource ? secondSource() : host::WallClock::Current().LocalSecond();
}

std::string NameGenerator::NameInRandomForm() {
    // Range excludes its upper bound, so this gives 1 to 4; form 3 reads kForms[2], a female first
    // name without an initial.
    const int form = util::Random::Global().Range(1, 5);
    const NameForm& f = kForms[form - 1];
    return nameGen.Generate(f.sex, f.middle, f.isInital, false);
}

void NameGenerator::Describe(host::TypeBuilder<NameGenerator>& t) {
    t.Field("_NamesFile", &NameGenerator::_NamesFile);
}
