// The kill -9 suite: the real program plays with the bot and is killed at random moments, many
// of them inside a save, again and again in the same data folder (two such folders at a time).
// After every kill each file there must be whole, the save must hold at least the progress the
// trace had confirmed, and the next start must leave none of the dead process's temporary
// files. The program is the one built beside this test, so it always matches the sources under
// test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/economy/encryptor_class.h"
#include "game/economy/saved_data.h"
#include "host/io/files.h"
#include "host/io/folder_lock.h"
#include "host/io/temp_files.h"
#include "host/unique_temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Kills of one run of the suite; VIRALRUSH_KILLS sets another number for a longer soak.
constexpr int kDefaultKills = 200;
constexpr unsigned long long kSeed = 20261223;

fs::path Program() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "viralrush";
}

fs::path Content() {
    return fs::path(VIRALRUSH_SOURCE_DIR) / "content";
}

// The shipped bot profile without its shopping: a purchase lowers the saved money, and the suite
// checks that saved progress (money included) never falls back.
fs::path NoShoppingProfile() {
    static const fs::path path = [] {
        nlohmann::json profile;
        std::ifstream(Content() / "bot.json") >> profile;
        profile["upgrades"]["rule"] = "none";
        const fs::path file = fs::temp_directory_path() /
                              ("viralrush-kill-bot-" + std::to_string(::getpid()) + ".json");
        std::ofstream(file) << profile.dump();
        return file;
    }();
    return path;
}

// A running viralrush with its output sent to files of the test.
class Game {
  public:
    Game(const fs::path& data, const fs::path& trace, const fs::path& err, double seconds) {
        const std::vector<std::string> args = {Program().string(),
                                               "--headless",
                                               "--bot",
                                               "--bot-profile",
                                               NoShoppingProfile().string(),
                                               "--seed",
                                               "7",
                                               "--seconds",
                                               std::to_string(seconds),
                                               "--content",
                                               Content().string(),
                                               "--data-dir",
                                               data.string(),
                                               "--trace",
                                               trace.string()};
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int spawned = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
            pid_ = -1;
        }
    }
    ~Game() {
        if (pid_ > 0 && !status_) Kill();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t pid() const { return pid_; }
    // True while it runs (it has not ended by itself).
    bool Running() {
        if (status_) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
        return !status_;
    }
    // Kills it with SIGKILL; false when it had already ended by itself.
    bool Kill() {
        if (!Running()) return false;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = status;
        return true;
    }
    // Waits for its end; the exit status, or -1 when a signal ended it.
    int Wait() {
        if (!status_) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
        }
        return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Progress the bot only ever adds to: it completes or retries levels and never buys. The trace
// tells the level and the money; `completed` is only compared between looks at the save.
struct Progress {
    int level = 0;
    int completed = 0;
    float money = 0;

    bool AtLeast(const Progress& o) const {
        return level >= o.level && completed >= o.completed && money >= o.money;
    }
    std::string Text() const {
        return "level " + std::to_string(level) + ", " + std::to_string(completed) +
               " completed, money " + std::to_string(money);
    }
};

// The progress a run's trace proves saved. A save confirmed at frame F was asked for at frame
// F - 300 at the earliest (outcomes come a fixed number of frames after the request, or sooner
// at a scene load or quit), so everything the trace showed before that frame is in the file. A
// skipped save proves nothing: the same record may still be on its way to the disk. Lines the
// killed process had not flushed yet are simply not there, and a cut last line is ignored.
Progress ConfirmedBy(const fs::path& trace) {
    struct Seen {
        long long frame;
        Progress progress;
    };
    std::vector<Seen> seen;
    Progress now;
    Progress confirmed;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const auto ev = nlohmann::json::parse(line, nullptr, false);
        if (ev.is_discarded() || !ev.contains("ev")) continue;
        const long long frame = ev["f"].get<long long>();
        const std::string name = ev["ev"].get<std::string>();
        if (name == "level") now.level = ev["external"].get<int>();
        if (name == "money") now.money = ev["total"].get<float>();
        seen.push_back({frame, now});
        if (name != "save" || ev["ok"] != true || ev.contains("skipped")) continue;
        const long long asked = frame - host::Files::kAnswerAfterFrames;
        for (const Seen& s : seen) {
            if (s.frame < asked) confirmed = s.progress;
        }
    }
    return confirmed;
}

// Whether a run's trace shows that it got past the start-up (its first event comes after it).
bool Started(const fs::path& trace) {
    std::ifstream in(trace);
    std::string line;
    return std::getline(in, line) && !nlohmann::json::parse(line, nullptr, false).is_discarded();
}

// What one look at the data folder found.
struct Look {
    bool hasSave = false;
    Progress saved;
    std::vector<std::string> temps;  // names of temporary files
    std::vector<std::string> problems;
};

Look LookAt(const fs::path& data) {
    Look look;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (host::TempFiles::IsTempName(name)) {
            look.temps.push_back(name);
        } else if (name == "PlayerData.save") {
            look.hasSave = true;
            const auto json = EncryptorClass::Decrypt(ReadFile(entry.path()));
            const auto record = json.ok() ? SavedData::FromJsonText(json.value())
                                          : host::Result<SavedData>(host::Failure{json.error()});
            if (!record.ok()) {
                look.problems.push_back("the save does not load: " + record.error());
                continue;
            }
            look.saved = {record.value()._ExternalLevel, record.value()._LevelsCompleted,
                          record.value()._Money};
        } else if (name == "prefs.json") {
            const auto prefs = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
            if (!prefs.is_object()) look.problems.push_back("prefs.json is not a JSON object");
        } else if (name.find(".corrupt-") != std::string::npos) {
            // Kept aside: a start found it unreadable.
            look.problems.push_back("a start found a file unreadable: " + name);
        }
    }
    return look;
}

// Watches a folder for new temporary files, which a save makes first.
class TempWatch {
  public:
    explicit TempWatch(const fs::path& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, folder.c_str(), IN_CREATE)) {
        EXPECT_GE(watch_, 0) << std::strerror(errno);
    }
    ~TempWatch() { ::close(fd_); }
    TempWatch(const TempWatch&) = delete;
    TempWatch& operator=(const TempWatch&) = delete;

    // Waits until `count` temporary files have been made since the last call, or `limit` passes;
    // true when they were.
    bool WaitFor(int count, milliseconds limit) {
        const auto end = Clock::now() + limit;
        int made = 0;
        alignas(inotify_event) char buffer[4096];
        while (made < count) {
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                // The start-up's probe of the folder is no save.
                const std::string_view name = ev->len > 0 ? ev->name : "";
                if (host::TempFiles::IsTempName(name) && !name.starts_with(".write-probe")) ++made;
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
        return true;
    }
    void Drain() {
        alignas(inotify_event) char buffer[4096];
        while (::read(fd_, buffer, sizeof buffer) > 0) {
        }
    }

  private:
    int fd_;
    int watch_;
};

int Kills() {
    const char* text = std::getenv("VIRALRUSH_KILLS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : kDefaultKills;
}

// Each field the larger of the two.
Progress Larger(const Progress& a, const Progress& b) {
    return {std::max(a.level, b.level), std::max(a.completed, b.completed),
            std::max(a.money, b.money)};
}

struct Figures {
    int kills = 0;
    int aimed = 0;       // kills that waited for a save to begin
    int inWrite = 0;     // kills that left a temporary file of their own
    int leftovers = 0;   // earlier processes' temporary files seen before a start removed them
    Progress confirmed;  // the most any trace confirmed
    Progress saved;      // the save after the last, clean start
};

// One data folder, killed `kills` times, then started once more and left to end.
Figures KillOver(const fs::path& work, int kills, unsigned long long seed) {
    Figures figures;
    const fs::path data = work / "data";
    fs::create_directories(data);
    TempWatch watch(data);
    std::mt19937_64 random(seed);
    Progress onDisk;  // the most any look at the save found

    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1) + " in " + work.string());
        const fs::path trace = work / ("trace-" + std::to_string(i) + ".jsonl");
        const fs::path err = work / "stderr.txt";
        watch.Drain();
        Game game(data, trace, err, 600);
        if (game.pid() <= 0) return figures;
        // Half the kills fall at any moment of the first second (start-up, the first loads and
        // saves); the others just after the first or second write of the run has begun, up to
        // 1.5 ms in, where the writes, syncs and renames are.
        if (random() % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 1'000'000));
        } else {
            const int nth = 1 + static_cast<int>(random() % 2);
            const auto delay = std::chrono::microseconds(random() % 1500);
            if (watch.WaitFor(nth, milliseconds(1500))) ++figures.aimed;
            std::this_thread::sleep_for(delay);
        }
        if (!game.Kill()) {
            ADD_FAILURE() << "the game ended by itself: " << ReadFile(err);
            return figures;
        }
        ++figures.kills;

        const Look look = LookAt(data);
        for (const std::string& p : look.problems)
            ADD_FAILURE() << p;
        const std::string own = ".tmp-" + std::to_string(game.pid()) + "-";
        bool leftOwn = false;
        for (const std::string& name : look.temps) {
            // Leftovers of earlier processes go once a start is past its start-up.
            const bool ownFile = name.find(own) != std::string::npos;
            leftOwn = leftOwn || ownFile;
            if (!ownFile) ++figures.leftovers;
            EXPECT_TRUE(ownFile || !Started(trace))
                << name << " outlived the start of the next game";
        }
        if (leftOwn) ++figures.inWrite;
        figures.confirmed = Larger(figures.confirmed, ConfirmedBy(trace));
        if (figures.confirmed.level > 0 && !look.hasSave) {
            ADD_FAILURE() << "no save, but the trace confirmed " << figures.confirmed.Text();
        }
        if (look.hasSave) {
            EXPECT_TRUE(look.saved.AtLeast(figures.confirmed))
                << "saved " << look.saved.Text() << "; confirmed " << figures.confirmed.Text();
            EXPECT_TRUE(look.saved.AtLeast(onDisk))
                << "saved " << look.saved.Text() << "; saved earlier " << onDisk.Text();
            onDisk = look.saved;
        }
        fs::remove(trace);
        if (::testing::Test::HasFailure()) return figures;
    }

    // A last start that is left to end: it removes what the last kill left and quits cleanly.
    const fs::path err = work / "stderr.txt";
    Game last(data, work / "trace-last.jsonl", err, 1);
    EXPECT_EQ(last.Wait(), 0) << ReadFile(err);
    const Look look = LookAt(data);
    EXPECT_TRUE(look.problems.empty());
    EXPECT_TRUE(look.temps.empty()) << look.temps.front();
    EXPECT_TRUE(look.hasSave);
    EXPECT_TRUE(look.saved.AtLeast(onDisk)) << look.saved.Text() << " after " << onDisk.Text();
    figures.saved = look.saved;
    return figures;
}

// Two data folders at once, each killed over and over by a thread of the test: a machine with
// two cores plays both, and the disk sees two games' writes at a time.
TEST(SaveKillTest, KillsAtRandomMomentsNeverLoseConfirmedProgress) {
    constexpr int kLanes = 2;
    const int kills = Kills();
    std::vector<std::unique_ptr<host_test::UniqueTempFolder>> work;
    std::vector<Figures> figures(kLanes);
    std::vector<std::thread> lanes;
    for (int lane = 0; lane < kLanes; ++lane) {
        work.push_back(std::make_unique<host_test::UniqueTempFolder>("viralrush-kill-"));
        const int share = kills / kLanes + (lane < kills % kLanes ? 1 : 0);
        lanes.emplace_back([&, lane, share] {
            figures[lane] = KillOver(work[lane]->path(), share, kSeed + lane);
        });
    }
    for (std::thread& t : lanes)
        t.join();
    Figures all;
    for (const Figures& f : figures) {
        all.kills += f.kills;
        all.aimed += f.aimed;
        all.inWrite += f.inWrite;
        all.leftovers += f.leftovers;
        std::printf("[ figures  ] one folder: confirmed %s; saved at the end %s\n",
                    f.confirmed.Text().c_str(), f.saved.Text().c_str());
    }
    EXPECT_EQ(all.kills, kills);
    std::printf(
        "[ figures  ] %d kills, %d aimed at a write, %d inside a write (own temporary file left), "
        "%d leftovers of an earlier process seen before a start removed them\n",
        all.kills, all.aimed, all.inWrite, all.leftovers);
}

// A second game on a folder in use is refused in one line and exits 2; once the first is
// killed, the kernel has dropped its lock and the next game plays.
TEST(SaveKillTest, ASecondGameOnAFolderInUseIsRefusedUntilTheFirstIsGone) {
    const host_test::UniqueTempFolder work("viralrush-kill-");
    const fs::path data = work.path() / "data";
    Game first(data, work.path() / "first.jsonl", work.path() / "first.txt", 600);
    ASSERT_GT(first.pid(), 0);
    // Held once its lock file refuses a lock of our own.
    const auto end = Clock::now() + std::chrono::seconds(30);
    bool held = false;
    while (!held && first.Running() && Clock::now() < end) {
        std::this_thread::sleep_for(milliseconds(5));
        const int fd = ::open((data / host::FolderLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
    }
    ASSERT_TRUE(held) << ReadFile(work.path() / "first.txt");

    Game second(data, work.path() / "second.jsonl", work.path() / "second.txt", 1);
    EXPECT_EQ(second.Wait(), 2);
    EXPECT_EQ(ReadFile(work.path() / "second.txt"),
              "viralrush: the data folder '" + data.string() +
                  "' is in use by another running game (process " + std::to_string(first.pid()) +
                  "); one data folder serves one game at a time\n");

    ASSERT_TRUE(first.Kill());
    Game third(data, work.path() / "third.jsonl", work.path() / "third.txt", 1);
    EXPECT_EQ(third.Wait(), 0) << ReadFile(work.path() / "third.txt");
}

}  // namespace
