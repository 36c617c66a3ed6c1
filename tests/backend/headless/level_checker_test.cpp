/*
 * Builds small levels as JSON text, runs the level checks on them and compares the problem lines
 * with the fault put into each layout. Track and Collider write the track objects, LevelParts
 * holds the pieces a test may change, and Level joins them into a prefab that Check writes to a
 * folder beside an end section and a game scene. The default parts form a sound level, so a test
 * changes one thing and expects exactly one line. The last test goes through CheckContent and
 * leaves out the game scene.
 */
#include "backend/headless/level_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/content_checker.h"
#include "game/game_types.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/host_types.h"
#include "host/temp_content_folder.h"

namespace {

// A runner of x range -2.5 to 2.5 and a box 0.8 wide and deep, as the game scene has it.
constexpr const char* kGameScene = R"({"objects": [
    {"name": "Player", "components": [
        {"type": "PlayerController", "fields": {"_XRange": {"min": -2.5, "max": 2.5}}},
        {"type": "BoxCollider", "fields": {"size": [0.8, 2, 0.8], "center": [0, 1, 0]}}]},
    {"name": "LevelManager", "components": [{"type": "LevelManager"}]}]})";

// Two tiles laid out 6 apart from the finish line, each with a volume 0.5 deep at its origin.
constexpr const char* kEndSection = R"({"root": {"name": "End",
    "components": [{"type": "TileChilds"}], "children": [
    {"name": "Tile 1", "tag": "Bonus", "components": [{"type": "BoxCollider",
        "fields": {"isTrigger": true, "size": [6, 3, 0.5]}}]},
    {"name": "Tile 2", "tag": "Bonus", "components": [{"type": "BoxCollider",
        "fields": {"isTrigger": true, "size": [6, 3, 0.5]}}]}]}})";

// A trigger box of the given width, 3 high and 0.5 deep. No center is given, so the box sits
// around its object: at z 20 it covers 19.75 to 20.25, and the finish line at z 50 begins at
// 49.75, the number the expected lines quote.
std::string Collider(double width) {
    return R"({"type": "BoxCollider", "fields": {"isTrigger": true, "size": [)" +
           std::to_string(width) + R"(, 3, 0.5]}})";
}

// A track object: kind is "Gate", "LikeItem" or "PostItem"; value its count or like number.
std::string Track(const std::string& name, const std::string& kind, double x, double z,
                  int value = 10, double width = 1.2) {
    // A gate ignores value and is always an IncreaseRange of 2; any kind other than "Gate" and
    // "LikeItem" gets the fields of a PostItem.
    std::string fields = kind == "Gate"       ? R"({"type": "IncreaseRange", "value": 2})"
                         : kind == "LikeItem" ? R"({"_Count": )" + std::to_string(value) + "}"
                                              : R"({"_LikeNumber": )" + std::to_string(value) + "}";
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(], "components": [{"type": ")" + kind + R"(", "fields": )" +
           fields + "}, " + Collider(width) + "]}";
}

// The strings are pasted into the level as raw JSON, so a reference is given as {"ref": 3} or null
// without further quotes. Only finishTag is plain text, which Level puts between quotes. The 3
// must stay equal to the id Level gives the finish object.
struct LevelParts {
    std::string finishRef = R"({"ref": 3})";
    std::string finishTag = "FinishLine";
    std::string finishVolume = Collider(6);
    std::string endSystem = R"({"prefab": "prefabs/end.json"})";
    std::vector<std::string> track;
};

std::string Level(const LevelParts& p) {
    // The finish object is always the first child, so each track entry can be added with a comma
    // in front and an empty track still gives valid JSON.
    std::string children = R"({"id": 3, "name": "Finish", "tag": ")" + p.finishTag +
                           R"(", "position": [0, 0, 50], "components": [)" + p.finishVolume + "]}";
    for (const std::string& t : p.track)
        children += ", " + t;
    return R"({"root": {"name": "L", "components": [{"type": "LevelDetailScript", "fields": {
        "_FinishLine": )" +
           p.finishRef + R"(, "_EndSystem": )" + p.endSystem + R"(}}], "children": [)" + children +
           "]}}";
}

class LevelCheckerTest : public ::testing::Test {
  protected:
    LevelCheckerTest() {
        host::RegisterHostTypes();
        RegisterGameTypes();
    }

    // The problems of one level in a content folder of its own (the engine keeps a prefab once
    // loaded, so each layout gets a fresh engine).
    static std::vector<std::string> Check(const LevelParts& parts,
                                          const std::string& endSection = kEndSection) {
        host::Engine engine;
        // Built on the engine, so it is declared after it and destroyed before it.
        host_test::TempContentFolder content(engine);
        std::filesystem::create_directories(content.path() / "prefabs" / "levels");
        content.WriteScene("Game", kGameScene);
        // Level's default _EndSystem names this path, so the file has to be there even for tests
        // that do not care about the end section.
        content.Write("prefabs/end.json", endSection);
        content.Write("prefabs/levels/l.json", Level(parts));
        return headless::CheckLevels(engine, content.path());
    }

    // Puts each problem on a line of its own, used only in failure messages.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

    // As a member it exists before the constructor body runs and lasts until the test is over, so
    // it spans the type registration and every Check call.
    host::LogCapture quiet_;
};

// Each broken layout gives exactly the one line that names it; the sound layouts next to them
// (gates side by side, an item the runner's body still reaches, a row with a gap) give none.
TEST_F(LevelCheckerTest, EachLayoutFaultIsOneLineNamingFileAndObject) {
    // expected is the beginning of the line, not the whole of it, so the wording after the given
    // part may change without touching the table.
    struct Case {
        const char* what;
        std::vector<std::string> track;
        std::string expected;  // empty: no problem
    };
    // Track items are 1.2 wide unless stated. Items at x 0 and 0.5 cover -0.6 to 0.6 and -0.1 to
    // 1.1 and overlap; at 0 and 1.2 they share only the edge 0.6, which is allowed. The runner's
    // centre goes to 2.5 and its box adds 0.4, so it reaches x 2.9: an item at 4 begins at 3.4 and
    // is missed, one at 3.4 begins at 2.8 and is touched. The two close gates have a gap between
    // their volumes; the 0.8 reported is the distance between their centres.
    const std::vector<Case> cases = {
        {"a sound level", {Track("A", "LikeItem", -1.5, 20), Track("B", "PostItem", 1.5, 30)}, ""},
        {"overlapping items",
         {Track("A", "LikeItem", 0, 20), Track("B", "LikeItem", 0.5, 20.2)},
         "prefabs/levels/l.json: L/B: overlaps L/A"},
        {"items that only touch",
         {Track("A", "LikeItem", 0, 20), Track("B", "LikeItem", 1.2, 20)},
         ""},
        {"gates side by side",
         {Track("A", "Gate", -1.25, 20, 0, 2.5), Track("B", "Gate", 1.25, 20, 0, 2.5)},
         ""},
        {"gates one after the other too close",
         {Track("A", "Gate", 0, 20, 0, 2.5), Track("B", "Gate", 0.5, 20.8, 0, 2.5)},
         "prefabs/levels/l.json: L/B: is 0.8 in z from gate L/A"},
        {"an item past the finish line",
         {Track("A", "LikeItem", 0, 51)},
         "prefabs/levels/l.json: L/A: reaches past the finish line (z 49.75)"},
        {"an item out of reach",
         {Track("A", "LikeItem", 4, 20)},
         "prefabs/levels/l.json: L/A: lies at x 3.4 to 4.6, out of the runner's reach"},
        {"an item the runner's side still touches", {Track("A", "LikeItem", 3.4, 20)}, ""},
        {"a wall of negative items",
         {Track("A", "LikeItem", -1.5, 20, -5, 2), Track("B", "PostItem", 1, 20.3, -1, 2.4)},
         "prefabs/levels/l.json: L/B: with L/A closes the runner's whole _XRange at z 20.05"},
        {"a row of negatives with a gap wider than the runner",
         {Track("A", "LikeItem", -2, 20, -5, 1), Track("B", "LikeItem", 2, 20, -5, 1)},
         ""},
        {"a full row with one positive item",
         {Track("A", "LikeItem", -1.5, 20, -5, 2), Track("B", "LikeItem", 1, 20, 5, 2.4)},
         ""},
        {"negatives staggered far apart in z",
         {Track("A", "LikeItem", -1.5, 20, -5, 2), Track("B", "LikeItem", 1, 25, -5, 2.4)},
         ""},
    };
    // In the wall case the items cover x -2.5 to -0.5 and -0.2 to 2.2. The 0.3 between them is too
    // narrow for a runner 0.8 wide, and at its far right, 2.5, the runner still covers 2.1 to 2.9
    // and touches B. Their z ranges, 19.75 to 20.25 and 20.05 to 20.55, first meet at 20.05, the z
    // in the line. The row with a gap leaves 3 free, from -1.5 to 1.5.
    for (const Case& c : cases) {
        LevelParts parts;
        parts.track = c.track;
        const std::vector<std::string> problems = Check(parts);
        if (c.expected.empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << Joined(problems);
            // A sound layout has no line to look at, and the assertion below would fail on it.
            continue;
        }
        // Has to be an ASSERT, since problems[0] is read next; it ends the test, so later cases
        // are not run.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << Joined(problems);
        // rfind with position 0 can match only at the start of the string, which makes this a
        // starts-with test.
        EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << c.what << ": " << problems[0];
    }
}

TEST_F(LevelCheckerTest, FinishLineAndEndSectionFaults) {
    struct Case {
        const char* what;
        LevelParts parts;
        std::string expected;
    };
    LevelParts noFinish;
    // Becomes a JSON null, a reference left empty, not the text "null".
    noFinish.finishRef = "null";
    LevelParts wrongTag;
    wrongTag.finishTag = "Untagged";
    LevelParts solidLine;
    // The same box as Collider(6) without isTrigger, so only the missing trigger is at fault.
    solidLine.finishVolume = R"({"type": "BoxCollider", "fields": {"size": [6, 3, 0.5]}})";
    LevelParts noEnd;
    noEnd.endSystem = "null";
    LevelParts bareItem;
    // Written by hand because Track gives every object a collider.
    bareItem.track = {R"({"name": "Bare", "position": [0, 0, 20],
        "components": [{"type": "LikeItem"}]})"};
    const std::vector<Case> cases = {
        {"no finish line", noFinish, "prefabs/levels/l.json: L: LevelDetailScript._FinishLine"},
        {"a finish line of the wrong tag", wrongTag,
         "prefabs/levels/l.json: L/Finish: the finish line is tagged \"Untagged\""},
        {"a finish line that is no trigger", solidLine,
         "prefabs/levels/l.json: L/Finish: the finish line has no trigger volume"},
        {"no end section", noEnd, "prefabs/levels/l.json: L: LevelDetailScript._EndSystem"},
        {"a like item without a collider", bareItem,
         "prefabs/levels/l.json: L/Bare: a LikeItem without a collider"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = Check(c.parts);
        // One line also means that a missing finish line or end section does not set off the
        // checks that depend on it.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << Joined(problems);
        EXPECT_EQ(problems[0].rfind(c.expected, 0), 0u) << c.what << ": " << problems[0];
    }
}

// The end section is checked where the game puts it: its root at the finish line, the tiles laid
// out by their holder (a step back in z puts the second tile behind the finish line).
TEST_F(LevelCheckerTest, AnEndSectionReachingBackPastTheFinishLineIsNamed) {
    // With the holder at the finish line, z 50, and a step of -6, the second tile lands at 44 and
    // its volume begins at 43.75. The z 40 written for it would put it at 90, well clear, so the
    // line appears only if the holder's layout replaces the stored position. The first tile begins
    // at 49.75, level with the finish line, and is not reported.
    const std::string steppingBack = R"({"root": {"name": "End",
        "components": [{"type": "TileChilds", "fields": {"zDist": -6}}], "children": [
        {"name": "Tile 1", "components": [)" +
                                     Collider(6) + R"(]},
        {"name": "Tile 2", "position": [0, 0, 40], "components": [)" +
                                     Collider(6) + "]}]}}";
    const std::vector<std::string> problems = Check({}, steppingBack);
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(problems[0],
              "prefabs/levels/l.json: L/End/Tile 2: part of the end section begins at z 43.75, "
              "before the finish line (z 49.75)");

    // There is no TileChilds here, so the sign keeps its own position: 50 - 1 - 0.25 puts its near
    // side at 48.75, before 49.75.
    const std::string signBehind = R"({"root": {"name": "End", "children": [
        {"name": "Sign", "position": [0, 0, -1], "components": [)" +
                                   Collider(1) + "]}]}}";
    const std::vector<std::string> behind = Check({}, signBehind);
    ASSERT_EQ(behind.size(), 1u) << Joined(behind);
    EXPECT_EQ(behind[0].rfind("prefabs/levels/l.json: L/End/Sign: part of the end section", 0), 0u);
}

// The level checks run as part of the content check, and without a game scene only the checks
// that need no runner are made.
TEST_F(LevelCheckerTest, TheContentCheckRunsThemWithoutAGameSceneToo) {
    host::Engine engine;
    host_test::TempContentFolder content(engine);
    std::filesystem::create_directories(content.path() / "prefabs" / "levels");
    content.Write("prefabs/end.json", kEndSection);
    // A and B overlap, which can be seen without a runner. Far covers x 8.4 to 9.6, out of reach
    // for the usual runner, but with no game scene there is no range to compare it with, so it
    // must give no line.
    LevelParts parts;
    parts.track = {Track("A", "LikeItem", 0, 20), Track("B", "LikeItem", 0.5, 20.2),
                   Track("Far", "LikeItem", 9, 30)};
    content.Write("prefabs/levels/l.json", Level(parts));
    const headless::ContentReport report = headless::CheckContent(content.path());
    ASSERT_EQ(report.errors.size(), 1u) << Joined(report.errors);
    EXPECT_EQ(report.errors[0].rfind("prefabs/levels/l.json: L/B: overlaps L/A", 0), 0u);
}

}  // namespace
