// The scene's name source: author names for posts and the names of the leaderboard list, in one
// of four forms ("Anna ", "Tom ", "Anna K. ", "Tom B. "), reseeded from the clock's second.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "ui/random_name.h"

class NameGenerator : public host::Component {
  public:
    // Gives the second of the current local time, 0 to 59.
    using SecondSource = std::function<int()>;

    RandomName nameGen;  // the lists and the generator every name comes from
    // The names file, relative to the content folder, loaded into nameGen when the component
    // wakes; an absolute path or one with ".." is refused with an error. Empty: nothing is loaded
    // and the lists stay as they are. A file that cannot be loaded is logged as an error naming the
    // file and the fault, and the lists stay as they are (empty by default, which makes every name
    // empty); a list left empty is logged as a warning.
    std::string _NamesFile = "names.json";

    void Awake() override;

    // Every overload picks, for each name, one of four forms with equal chance from the global
    // generator (util::Random::Global()): 1 male first name + initial, 2 female first name +
    // initial, 3 female first name, 4 male first name; no last name. Everything inside a name
    // comes from nameGen.rand, which each call replaces first:

    // One name; the generator is seeded with the current second. Two calls in the same second
    // that draw the same form give the same name.
    std::string GetRandomName();
    // One name; the generator is seeded with the current second plus `random` truncated toward
    // zero (a post passes its object's instance number). A value that is not a number counts as
    // 0; one beyond the int range counts as the nearest int.
    std::string GetRandomName(float random);
    // `count` names from one generator seeded with the current second (none when count <= 0);
    // each name draws its own form.
    std::vector<std::string> GetRandomName(int count);

    // Replaces the clock that the seeds are read from (for tests); an empty source restores the
    // local time.
    void SetSecondSource(SecondSource source) { secondSource = std::move(source); }

    static void Describe(host::TypeBuilder<NameGenerator>& t);

  private:
    int CurrentSecond() const;
    // One name in a form drawn from the global generator, from the generator already in place.
    std::string NameInRandomForm();

    SecondSource secondSource;
};
