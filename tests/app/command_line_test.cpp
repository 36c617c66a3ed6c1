/*
 * Checks how a list of arguments becomes either a set of options or an exit status with a text to
 * print. A table of wrong command lines pins the exact wording of each message, and the tests
 * after it read back accepted values, defaults and the time limit derived from them. The parser is
 * called directly, so no game is started. An empty exitStatus means the program should go on with
 * the options, so the tests check it before they look at anything else.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLine;
using app::ParseCommandLine;

// The build must define VIRALRUSH_SOURCE_DIR as a string. kContent is built from kSource, so the
// two have to stay in this order: globals of one file are initialised from top to bottom.
const std::string kSource = VIRALRUSH_SOURCE_DIR;
const std::string kContent = kSource + "/content";

// Each row is parsed afresh and its whole output compared, so changing a single word of a message
// in the parser means changing it here too.
TEST(CommandLineTest, EveryMistakeGetsItsOwnSentenceAndStatusTwo) {
    // args holds the arguments without the program's name; message is the complete expected
    // output, with no line break at its end.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The upper bound is 2^64 - 1, the largest unsigned 64-bit value. The table tries the number
    // one above it, and also 309 nines, which is beyond even a double and must still be called too
    // large.
    const std::string seed = "--seed must be a whole number from 0 to 18446744073709551615; ";
    // The upper bound is 2^31 - 1, the largest 32-bit int. The table goes one past it, and also
    // one past the negative end with -2147483649, which must be reported as below 1, not as an
    // overflow.
    const std::string levels = "--levels must be a whole number from 1 to 2147483647; ";
    // Zero is excluded. A value too close to zero for a double, such as 1e-400, is called too
    // small, while -1e-400 is reported by its sign as not above 0.
    const std::string seconds = "--seconds must be a number above 0; ";
    // A value as a message quotes it, cut after 40 characters.
    const auto quoted = [](const std::string& v) {
        // Needed for paths below kContent, whose length depends on where the source tree lies. A
        // value of 40 characters is quoted whole; one of 41 loses its last character and gets the
        // dots.
        return v.size() <= 40 ? "'" + v + "'" : "'" + v.substr(0, 40) + "...'";
    };
    // Two kinds of mistake share this opening: 540x has no second part and so is not WIDTHxHEIGHT
    // at all, while 63x960 has the right shape but a side below 64.
    const std::string window =
        "--window must be a size in pixels, WIDTHxHEIGHT, each from 64 to 16384; ";
    // Where a row has more than one mistake, the message shows which is reported first: --simulate
    // alone lacks both --levels and --out, and --levels is named. Several rows depend on the disk:
    // bot.json and like_block.json must exist in the content folder, and the names starting with
    // no-such must not exist in the working directory. The --record row that goes through
    // content/.. names the --script file by another spelling, so comparing the two paths as plain
    // text would not catch it.
    const std::vector<Case> cases = {
        {{"--seconds", "abc"}, seconds + "'abc' is not a number"},
        {{"--seconds", "0"}, seconds + "'0' is not above 0"},
        {{"--seconds", "-3"}, seconds + "'-3' is not above 0"},
        {{"--seconds=1e400"}, seconds + "'1e400' is too large"},
        {{"--seconds", "1e-400"}, seconds + "'1e-400' is too small"},
        {{"--seconds", "-1e-400"}, seconds + "'-1e-400' is not above 0"},
        {{"--seconds", "nan"}, seconds + "'nan' is not a number"},
        {{"--seconds", "5s"}, seconds + "'5s' is not a number"},
        {{"--seconds", " 5"}, seconds + "' 5' is not a number"},
        {{"--seed", "abc"}, seed + "'abc' is not a number"},
        {{"--seed", "-1"}, seed + "'-1' is below 0"},
        {{"--seed", "18446744073709551616"}, seed + "'18446744073709551616' is too large"},
        {{"--seed", std::string(309, '9')},
         seed + "'" + std::string(40, '9') + "...' is too large"},
        {{"--seed", "1.5"}, seed + "'1.5' is not a whole number"},
        {{"--seed", "1e3"}, seed + "'1e3' is not written in plain digits"},
        {{"--bot", "--levels", "0"}, levels + "'0' is below 1"},
        {{"--bot", "--levels", "2147483648"}, levels + "'2147483648' is too large"},
        {{"--bot", "--levels", "-2147483649"}, levels + "'-2147483649' is below 1"},
        {{"--bot", "--levels", "two"}, levels + "'two' is not a number"},
        {{"--levels", "3"}, "--levels needs --bot or --simulate"},
        {{"--bot-profile", kContent + "/bot.json"}, "--bot-profile needs --bot or --simulate"},
        {{"--complete", "2"}, "--complete needs --bot"},
        {{"--bot", "--complete", "0"},
         "--complete must be a whole number from 1 to 2147483647; '0' is below 1"},
        {{"--bot", "--complete", "2", "--levels", "2"}, "--levels does not go with --complete"},
        {{"--simulate"}, "--simulate needs --levels"},
        {{"--simulate", "--levels", "2"}, "--simulate needs --out"},
        {{"--simulate", "--levels", "2", "--out", "o", "--headless"},
         "--headless does not go with --simulate"},
        {{"--simulate", "--levels", "2", "--out", "o", "--trace", "t.jsonl"},
         "--trace does not go with --simulate"},
        {{"--simulate", "--levels", "2", "--out", "o", "--bot"},
         "--bot does not go with --simulate"},
        {{"--runs", "3"}, "--runs needs --simulate"},
        {{"--report", "levels.md"}, "--report needs --simulate"},
        {{"--simulate", "--levels", "2", "--out", "o", "--runs", "0"},
         "--runs must be a whole number from 1 to 1000; '0' is below 1"},
        {{"--simulate", "--levels", "2", "--out", "o", "--runs", "1001"},
         "--runs must be a whole number from 1 to 1000; '1001' is too large"},
        {{"--simulate", "--levels", "2", "--out", "o", "--jobs", "many"},
         "--jobs must be a whole number from 1 to 256; 'many' is not a number"},
        {{"--simulate", "--levels", "2", "--out", "/etc/passwd"},
         "--out must be a folder to write into (made if missing); '/etc/passwd' is not a folder"},
        {{"--simulate", "--levels", "2", "--out", "o", "--report", "/tmp"},
         "--report must be a Markdown file to write below its marker line (made if missing); "
         "'/tmp' is a folder"},
        {{"--bot", "--bot-profile", "no-such-profile.json"},
         "--bot-profile must be a file; 'no-such-profile.json' does not exist"},
        {{"--platform", "pc"}, "--platform must be desktop, android or ios; 'pc' is none of them"},
        {{"--content", "no-such-folder"},
         "--content must be a folder; 'no-such-folder' does not exist"},
        {{"--check-content", "no-such-folder"},
         "--check-content must be a folder; 'no-such-folder' does not exist"},
        {{"--script", "no-such-script.json"},
         "--script must be a file; 'no-such-script.json' does not exist"},
        {{"--content", kContent, "--scene", "Nope"},
         "--scene must be the name of a scene in CONTENT/scenes; 'Nope' has no file " + kContent +
             "/scenes/Nope.json"},
        {{"--seconds"}, "--seconds needs a value: a number above 0"},
        {{"--seed", "--bot"},
         "--seed needs a value: a whole number from 0 to 18446744073709551615"},
        {{"--trace="}, "--trace needs a value: a file to write"},
        {{"--data-dir", ""}, "--data-dir needs a value: a folder"},
        {{"--data-dir="}, "--data-dir needs a value: a folder"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given more than once"},
        {{"--bot=yes"}, "--bot takes no value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"-x"}, "unknown option '-x'"},
        {{"Game"}, "unexpected argument 'Game'; every option starts with --"},
        {{"--bot", "--"}, "unexpected argument '--'"},
        {{"--window", "540"}, window + "'540' is not WIDTHxHEIGHT"},
        {{"--window", "x960"}, window + "'x960' is not WIDTHxHEIGHT"},
        {{"--window", "540x"}, window + "'540x' is not WIDTHxHEIGHT"},
        {{"--window", "63x960"}, window + "'63x960' is not two whole numbers from 64 to 16384"},
        {{"--window", "540x9.6e2"},
         window + "'540x9.6e2' is not two whole numbers from 64 to 16384"},
        {{"--headless", "--window", "540x960"}, "--window is for the window, not --headless"},
        {{"--headless", "--stats"}, "--stats is for the window, not --headless"},
        {{"--content", kContent, "--author", "prefabs/nope.json"},
         "--author must be a prefab or scene file inside the content folder, e.g. "
         "prefabs/patterns/x.json; 'prefabs/nope.json' is no file in " +
             kContent},
        {{"--author", "prefabs/patterns/like_block.json", "--headless"},
         "--headless does not go with --author"},
        {{"--record", "/nope/run.json"},
         "--record must be a file to write, in a folder that exists; '/nope/run.json' is in no "
         "folder that exists"},
        {{"--record", "/"},
         "--record must be a file to write, in a folder that exists; '/' is not a file name"},
        {{"--script", kContent + "/bot.json", "--record", kContent + "/../content/bot.json"},
         "--record must be a file to write, in a folder that exists; " +
             quoted(kContent + "/../content/bot.json") + " is the --script file"},
        {{"--screenshot", "a.png"}, "--screenshot needs --at"},
        {{"--at", "2"}, "--at needs --screenshot"},
        {{"--screenshot", "a.png", "--at", "-1"},
         "--at must be a number of seconds, 0 or more; '-1' is below 0"},
        {{"--screenshot", "a.png", "--at", "soon"},
         "--at must be a number of seconds, 0 or more; 'soon' is not a number"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        // The messages alone do not tell which row failed, so the arguments are attached to each
        // failure.
        SCOPED_TRACE(joined);
        const CommandLine line = ParseCommandLine(c.args);
        // Fatal, because the next line dereferences the optional. It ends the whole test, so the
        // rows after a wrongly accepted one are not tried.
        ASSERT_TRUE(line.exitStatus.has_value());
        EXPECT_EQ(*line.exitStatus, app::kCommandLineErrorStatus);
        EXPECT_EQ(line.output, c.message);
    }
}

TEST(CommandLineTest, ValuesAreReadAsGiven) {
    // Mixes both ways of giving a value, --seed N and --levels=3; they must mean the same.
    const CommandLine line = ParseCommandLine(
        {"--headless", "--seconds", "2.5", "--seed", "18446744073709551615", "--content", kContent,
         "--scene", "Game", "--platform", "ios", "--bot", "--levels=3", "--trace", "t.jsonl",
         "--data-dir", "some-data", "--verbose"});
    // On failure the parser's own message says which argument it refused.
    ASSERT_FALSE(line.exitStatus.has_value()) << line.output;
    const app::Options& o = line.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    // The largest seed allowed. A double cannot hold it exactly and would round it up to 2^64, so
    // this fails if the digits ever pass through one.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.content, kContent);
    EXPECT_EQ(o.scene, "Game");
    EXPECT_EQ(o.platform, "ios");
    EXPECT_TRUE(o.bot);
    EXPECT_EQ(o.levels, 3);
    EXPECT_EQ(o.trace, "t.jsonl");
    EXPECT_EQ(o.dataDir, "some-data");
    EXPECT_TRUE(o.verbose);
    // --seconds given: it stays the limit, also with the bot.
    EXPECT_DOUBLE_EQ(o.RunSeconds(), 2.5);
}

TEST(CommandLineTest, SimulateAndCompleteAreReadAsGiven) {
    const CommandLine sim =
        ParseCommandLine({"--simulate", "--levels", "30", "--runs", "20", "--out", "sim-out",
                          "--jobs", "3", "--report", "docs/levels.md", "--seed", "5", "--content",
                          kContent, "--bot-profile", kContent + "/bot.json"});
    ASSERT_FALSE(sim.exitStatus.has_value()) << sim.output;
    EXPECT_TRUE(sim.options.simulate);
    // --simulate does not switch on the bot option; the two are separate modes, and giving both is
    // a mistake.
    EXPECT_FALSE(sim.options.bot);
    EXPECT_EQ(sim.options.levels, 30);
    EXPECT_EQ(sim.options.runs, 20);
    EXPECT_EQ(sim.options.out, "sim-out");
    EXPECT_EQ(sim.options.jobs, 3);
    EXPECT_EQ(sim.options.report, "docs/levels.md");
    EXPECT_EQ(sim.options.seed, 5u);
    EXPECT_EQ(sim.options.botProfile, kContent + "/bot.json");

    // Only what --simulate requires, so the remaining values are the defaults.
    const CommandLine defaults = ParseCommandLine({"--simulate", "--levels", "2", "--out", "o"});
    ASSERT_FALSE(defaults.exitStatus.has_value()) << defaults.output;
    EXPECT_EQ(defaults.options.runs, 20);
    // 0 lies outside the 1 to 256 that --jobs accepts, so it can only mean that the option was not
    // given.
    EXPECT_EQ(defaults.options.jobs, 0) << "one per core";

    // A failed level is retried, so each level asked for gets more time.
    const CommandLine complete = ParseCommandLine({"--headless", "--bot", "--complete", "4"});
    ASSERT_FALSE(complete.exitStatus.has_value()) << complete.output;
    // --complete stores its number in the same field as --levels, and countCompleted tells the two
    // apart. That is why they cannot be given together.
    EXPECT_EQ(complete.options.levels, 4);
    EXPECT_TRUE(complete.options.countCompleted);
    // Without --seconds the limit grows with the levels: the seconds for one level, times the
    // factor for retries, times 4.
    EXPECT_DOUBLE_EQ(complete.options.RunSeconds(),
                     app::kBotSecondsPerLevel * app::kCompleteSecondsFactor * 4);
}

TEST(CommandLineTest, DefaultsPlayTheGameScene) {
    const CommandLine headless = ParseCommandLine({"--headless"});
    ASSERT_FALSE(headless.exitStatus.has_value()) << headless.output;
    EXPECT_EQ(headless.options.scene, "Game");
    EXPECT_FALSE(headless.options.bot);
    // The seed is optional because 0 is a valid one and could not stand for "not given".
    EXPECT_FALSE(headless.options.seed.has_value());
    // With neither --seconds nor the bot, a headless run stops after 10 seconds.
    EXPECT_DOUBLE_EQ(headless.options.RunSeconds(), 10);

    // No arguments at all: the window opens on the game scene and a person plays.
    const CommandLine none = ParseCommandLine(std::vector<std::string>{});
    ASSERT_FALSE(none.exitStatus.has_value());
    // Set only for an empty line; the window options test below expects it false even though that
    // line does not ask for headless either.
    EXPECT_TRUE(none.options.noArguments);
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.bot);
    EXPECT_EQ(none.options.scene, "Game");
    EXPECT_EQ(none.options.windowWidth, 540);
    EXPECT_EQ(none.options.windowHeight, 960);

    // Without a display the bot plays a few levels headless instead.
    const app::Options fallback = app::NoDisplayFallback();
    EXPECT_TRUE(fallback.headless);
    EXPECT_TRUE(fallback.bot);
    EXPECT_EQ(fallback.levels, app::kLevelsWithoutArguments);
    EXPECT_EQ(fallback.scene, "Game");
    // No seconds are given here, so the limit follows from the number of levels, without the extra
    // factor of --complete.
    EXPECT_DOUBLE_EQ(fallback.RunSeconds(),
                     app::kBotSecondsPerLevel * app::kLevelsWithoutArguments);
}

TEST(CommandLineTest, WindowOptionsAreReadAsGiven) {
    // Width and height differ from each other and from the default 540x960, so swapped or ignored
    // values would show.
    const CommandLine line = ParseCommandLine({"--window", "720x1280", "--fullscreen", "--stats",
                                               "--screenshot", "shot.png", "--at", "0"});
    ASSERT_FALSE(line.exitStatus.has_value()) << line.output;
    const app::Options& o = line.options;
    EXPECT_FALSE(o.noArguments);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.stats);
    EXPECT_EQ(o.screenshot, "shot.png");
    // 0 is allowed for --at, unlike for --seconds, which must be above 0.
    EXPECT_DOUBLE_EQ(o.screenshotAt, 0);
}

TEST(CommandLineTest, AuthorTakesAFileOfTheContentFolder) {
    const CommandLine line = ParseCommandLine(
        {"--content", kContent, "--author", "prefabs/patterns/like_block.json", "--verbose"});
    ASSERT_FALSE(line.exitStatus.has_value()) << line.output;
    // The path stays relative to the content folder, as typed; it is not joined with kContent.
    EXPECT_EQ(line.options.author, "prefabs/patterns/like_block.json");
    EXPECT_EQ(line.options.content, kContent);
}

TEST(CommandLineTest, HelpListsEveryOptionAndExitsZero) {
    // Help wins over mistakes elsewhere on the line.
    const CommandLine line = ParseCommandLine({"--seed", "abc", "--help"});
    ASSERT_TRUE(line.exitStatus.has_value());
    // A set exitStatus is not always an error: help sets it to 0, so whether to stop depends on
    // its presence, not its value.
    EXPECT_EQ(*line.exitStatus, 0);
    // The list is kept by hand, so a new option has to be added here to be checked.
    for (const char* option :
         {"--headless", "--seconds", "--scene",    "--content",       "--data-dir", "--seed",
          "--script",   "--trace",   "--platform", "--check-content", "--bot",      "--bot-profile",
          "--levels",   "--verbose", "--window",   "--fullscreen",    "--stats",    "--screenshot",
          "--at",       "--author",  "--complete", "--simulate",      "--runs",     "--out",
          "--jobs",     "--report"}) {
        EXPECT_NE(line.output.find(option), std::string::npos) << option;
    }
}

}  // namespace
