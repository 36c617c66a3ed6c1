/*
 * Emits named events through the one shared Trace and checks what reaches a file, as one JSON
 * object per line, and what reaches listeners in memory. The fixture supplies a clock that reads
 * its own members, so the time and frame in an event are known exactly. TraceCapture and
 * TraceCounter listen for as long as they live, with or without an open file. Warnings and errors
 * in the log arrive as events too, which matters wherever a test counts events.
 */
#include "host/core/trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/unique_temp_folder.h"

namespace {

using host::Trace;
using host::TraceCapture;

// Reads through a stream of its own, so it sees only what the trace has already flushed. A file
// that cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Trace::Current() outlives each test, so whatever a test sets on it has to be undone in TearDown.
class TraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.path() / "trace.jsonl";
        // The members are read at each event, so a test moves the clock by assigning time_ and
        // frame_ between two events.
        Trace::Current().SetClock([this] { return std::pair<double, long long>{time_, frame_}; });
    }
    // The clock function holds a pointer to this fixture and must be removed before the fixture
    // goes. Closing here also lets go of the file before folder_ is destroyed.
    void TearDown() override {
        Trace::Current().Close();
        Trace::Current().SetClock(nullptr);
    }

    host_test::UniqueTempFolder folder_{"viralrush-trace-"};
    std::filesystem::path path_;
    double time_ = 1.5;
    long long frame_ = 90;
};

TEST_F(TraceTest, WritesOneLinePerEventWithTimeFrameNameThenFieldsInCallerOrder) {
    ASSERT_TRUE(Trace::Current().Open(path_.string()));
    EXPECT_TRUE(Trace::Current().IsOpen());
    // "a" comes last here but would come first in a JSON type that sorts its keys, so the exact
    // comparison below proves that the caller's order is kept.
    Trace::Current().Emit("money", {{"delta", 25}, {"total", 125}, {"a", "x"}});
    time_ = 2.25;
    frame_ = 135;
    Trace::Current().Emit("scene");
    // Lines may still be waiting in a buffer; closing writes them out before the file is read.
    Trace::Current().Close();
    EXPECT_FALSE(Trace::Current().IsOpen());

    const std::vector<std::string> lines = ReadLines(path_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"t":1.5,"f":90,"ev":"money","delta":25,"total":125,"a":"x"})");
    EXPECT_EQ(lines[1], R"({"t":2.25,"f":135,"ev":"scene"})");
}

TEST_F(TraceTest, WithoutAClockEventsReadTimeAndFrameZero) {
    Trace::Current().SetClock(nullptr);
    TraceCapture capture;
    Trace::Current().Emit("scene", {{"name", "Game"}});
    ASSERT_EQ(capture.events().size(), 1u);
    // The time is a floating-point value and prints as 0.0, while the frame is a whole number and
    // prints as 0.
    EXPECT_EQ(capture.events()[0].dump(), R"({"t":0.0,"f":0,"ev":"scene","name":"Game"})");
}

TEST_F(TraceTest, FlushesEveryFewLinesWhileOpen) {
    ASSERT_TRUE(Trace::Current().Open(path_.string()));
    // Emits exactly as many events as one flush covers, so the flush has to come with the last of
    // them. If it came one event later, lines would be missing below.
    for (int i = 0; i < Trace::kFlushEveryLines; ++i)
        Trace::Current().Emit("count", {{"value", i}});
    // Still open: only the periodic flush can have put these on disk.
    EXPECT_EQ(ReadLines(path_).size(), static_cast<size_t>(Trace::kFlushEveryLines));
}

TEST_F(TraceTest, OpeningAgainStartsAFreshFile) {
    ASSERT_TRUE(Trace::Current().Open(path_.string()));
    Trace::Current().Emit("scene");
    // Opened again without a Close: the second Open has to end the first trace itself and empty
    // the file, so only "level" remains.
    ASSERT_TRUE(Trace::Current().Open(path_.string()));
    Trace::Current().Emit("level");
    Trace::Current().Close();
    const std::vector<std::string> lines = ReadLines(path_);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("ev":"level")"), std::string::npos);
}

TEST_F(TraceTest, CaptureListensWithoutAFileAndOnlyWhileItLives) {
    ASSERT_FALSE(Trace::Current().IsOpen());
    std::vector<nlohmann::ordered_json> seenByOuter;
    {
        TraceCapture outer;
        {
            TraceCapture inner;
            Trace::Current().Emit("haptic", {{"type", 4}});
            Trace::Current().Emit("sound", {{"clip", "blip"}, {"pitch", 1.25}});
            Trace::Current().Emit("haptic", {{"type", 1}});
            // The innermost capture does not take events away from the outer one: outer receives
            // these three as well, and the popup after them makes four.
            EXPECT_EQ(inner.Count("haptic"), 2);
            EXPECT_EQ(inner.Count("sound"), 1);
            const auto haptics = inner.Named("haptic");
            ASSERT_EQ(haptics.size(), 2u);
            EXPECT_EQ(haptics[1]["type"], 1);
        }
        Trace::Current().Emit("popup", {{"kind", "rating"}});
        // Copied out, because the events belong to the capture, which ends with this block.
        seenByOuter = outer.events();
    }
    ASSERT_EQ(seenByOuter.size(), 4u);
    EXPECT_EQ(seenByOuter[3]["ev"], "popup");

    // Nobody listens now: emitting is a no-op, not a crash.
    Trace::Current().Emit("popup", {{"kind", "rating"}});
}

// A counter sees what a capture sees but keeps one number per kind of event; while only a
// counter listens, warnings still become log events.
TEST_F(TraceTest, CounterCountsEventsByNameWhileItLives) {
    host::LogCapture quiet;
    host::TraceCounter counter;
    {
        TraceCapture alongside;
        for (int i = 0; i < 1000; ++i)
            Trace::Current().Emit("count", {{"value", i}});
        Trace::Current().Emit("save", {{"ok", true}});
        EXPECT_EQ(alongside.Count("count"), 1000);
    }
    // Sent after the capture has gone, so the counter alone has to be enough for a warning to
    // become a "log" event.
    host::Log::Warning("low on likes");
    EXPECT_EQ(counter.Count("count"), 1000);
    EXPECT_EQ(counter.Count("save"), 1);
    EXPECT_EQ(counter.Count("log"), 1);
    EXPECT_EQ(counter.Count("money"), 0);
    // The three kinds are count, save and log. Asking for "money" just before must return 0
    // without adding an entry.
    EXPECT_EQ(counter.counts().size(), 3u);
}

TEST_F(TraceTest, LogLinesAtWarningAndAboveBecomeLogEvents) {
    host::LogCapture quiet;
    TraceCapture capture;
    host::Log::Debug("debug line");
    host::Log::Info("info line");
    host::Log::Warning("low on likes");
    host::Log::Error("save failed");

    const auto logs = capture.Named("log");
    // Debug and info lines stay out, so only two of the four calls leave an event.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].dump(),
              R"({"t":1.5,"f":90,"ev":"log","level":"warning","text":"low on likes"})");
    EXPECT_EQ(logs[1]["level"], "error");
    EXPECT_EQ(logs[1]["text"], "save failed");
}

TEST_F(TraceTest, OpenFailureIsLoggedWithThePathAndLeavesTheTraceClosed) {
    host::LogCapture log;
    // Two folders on this path are missing, and Open is expected to fail rather than create them.
    const std::string bad = (path_.parent_path() / "no-such-dir" / "x" / "t.jsonl").string();
    EXPECT_FALSE(Trace::Current().Open(bad));
    EXPECT_FALSE(Trace::Current().IsOpen());
    EXPECT_TRUE(log.Contains(bad));
    // After a failed Open, emitting has nowhere to write and must simply do nothing.
    Trace::Current().Emit("scene");
}

TEST_F(TraceTest, FieldsThatCannotBeMergedAreDroppedWithAWarning) {
    struct Case {
        const char* name;
        nlohmann::ordered_json fields;
    };
    // The fields are taken or dropped as a whole: in "reserved frame" the harmless "ok" goes too,
    // because "f" beside it clashes with a key the trace writes itself. The event is still
    // emitted, with only time, frame and name.
    const Case cases[] = {
        {"reserved time", {{"t", 3}}},
        {"reserved frame", {{"ok", true}, {"f", 3}}},
        {"reserved name", {{"ev", "other"}}},
        {"not an object", nlohmann::ordered_json::array({1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::LogCapture log;
        TraceCapture capture;
        Trace::Current().Emit("save", c.fields);
        // Picked by name, because the warning about the dropped fields is itself captured as a
        // "log" event.
        const auto saves = capture.Named("save");
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(saves[0].dump(), R"({"t":1.5,"f":90,"ev":"save"})");
        EXPECT_EQ(log.Count(host::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("'save'"));
    }
}

TEST_F(TraceTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    ASSERT_TRUE(Trace::Current().Open(path_.string()));
    // The bytes FF and FE never occur in valid UTF-8, and nlohmann's dump throws on such text by
    // default, so the trace has to ask for replacement instead.
    Trace::Current().Emit("contact", {{"tag", std::string("Post\xff\xfeItem")}, {"object", "p1"}});
    Trace::Current().Close();
    const std::vector<std::string> lines = ReadLines(path_);
    ASSERT_EQ(lines.size(), 1u);
    const auto parsed = nlohmann::json::parse(lines[0]);
    // Each bad byte becomes one U+FFFD, which is EF BF BD in UTF-8, so two bytes give two of them
    // and the text around them is kept.
    EXPECT_EQ(parsed["tag"], "Post\xEF\xBF\xBD\xEF\xBF\xBDItem");
    EXPECT_EQ(parsed["object"], "p1");
}

}  // namespace
