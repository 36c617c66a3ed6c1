// Display names built from three name lists: a first name of the asked sex, optional middle
// parts (single initials or further first names) and an optional last name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/core/result.h"
#include "ui/sex.h"
#include "util/random.h"

class RandomName {
  public:
    // Middle parts per name that RandomNames asks for at most; a larger maxMiddleNames is cut to
    // it, so a careless argument cannot build names of unbounded length.
    static constexpr int kMaxMiddleNames = 100;

    // Source of every draw in Generate and RandomNames; NameGenerator replaces it before each use.
    util::Random rand;
    std::vector<std::string> Male;    // first names for Sex::Male
    std::vector<std::string> Female;  // first names for Sex::Female
    std::vector<std::string> Last;    // last names

    // One name. Draws, in this order, from `rand`: the first name from the list of `sex`; a last
    // name (on every call, used only when getLast); then, `middle` times, a capital letter A-Z
    // (isInital) or another first name from the same list. The result is the first name and a
    // blank, each middle part and a blank (an initial carries its full stop: "J. "), then the
    // last name when getLast.
    //
    // An empty list is never drawn from: when the first-name list of `sex` is empty the result is
    // empty (no draws at all), and an empty `Last` adds no last name.
    std::string Generate(Sex sex, int middle, bool isInital, bool getLast);

    // `number` names without last names (none when number <= 0). For each, in this order of
    // draws from `rand`: the sex (Male or Female evenly) unless given, the initials flag (a fair
    // coin) unless given, the middle count from 0 to maxMiddleNames inclusive (a negative
    // maxMiddleNames counts as 0, see kMaxMiddleNames for the top).
    std::vector<std::string> RandomNames(int number, int maxMiddleNames,
                                         std::optional<Sex> sex = std::nullopt,
                                         std::optional<bool> initials = std::nullopt);

    // Loads the names file (boys -> Male, girls -> Female, last -> Last, each as a new list; an
    // absent key gives an empty list). A file that cannot be read or parsed leaves all three lists
    // unchanged and the returned error names the file and what is wrong.
    host::Result<void> FillFields(const std::filesystem::path& file);
    // The same with the default file: names.json in the running engine's content folder (or in
    // "content" when no engine runs).
    host::Result<void> FillFields();

    static std::filesystem::path DefaultNamesFile();
};
