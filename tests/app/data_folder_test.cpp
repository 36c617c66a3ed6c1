/*
 * Checks which folder the game keeps its data in, given a folder named by the caller, the
 * environment and whether the run is headless. A named folder wins unchanged; otherwise
 * XDG_DATA_HOME comes before HOME, and headless runs get a subfolder of their own. Each block sets
 * both variables first, since the answer depends on the process environment.
 */
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the test's lifetime and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the pointer from getenv may not outlive the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, OnePlaceDecidesForTheWindowAndForHeadlessRuns) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(app::ChooseDataFolder("", false), "/xdg/viralrush");
        EXPECT_EQ(app::ChooseDataFolder("", true), "/xdg/viralrush/headless");
        EXPECT_EQ(app::ChooseDataFolder("mine", false), "mine");
        EXPECT_EQ(app::ChooseDataFolder("mine", true), "mine");
    }
    {
        // An empty XDG_DATA_HOME counts as unset.
        ScopedEnv xdg("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(app::ChooseDataFolder("", false), "/home/player/.local/share/viralrush");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_EQ(app::UserDataFolder().filename(), "viralrush");
        EXPECT_FALSE(app::UserDataFolder().string().empty());
    }
}

}  // namespace
