// What the game's level list is made of, read from the shipped files: every kind of track object
// appears somewhere in it, every environment and path group is reached within its levels, and the
// test levels stay out of it (their scripts put them in).
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "host/core/content_cache.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(VIRALRUSH_SOURCE_DIR) / "content";

nlohmann::json Read(const std::string& relative) {
    std::vector<std::string> errors;
    const auto doc = host::ContentCache::Current().Load(kContent / relative, errors);
    EXPECT_NE(doc, nullptr) << relative;
    return doc != nullptr ? *doc : nlohmann::json();
}

void Walk(const nlohmann::json& o, const std::function<void(const nlohmann::json&)>& visit) {
    visit(o);
    for (const auto& c : o.value("children", nlohmann::json::array()))
        Walk(c, visit);
}

const nlohmann::json* Fields(const nlohmann::json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const auto& c : o["components"]) {
        if (c["type"] == type) return &c["fields"];
    }
    return nullptr;
}

// The LevelManager, EnvManager and PathManager fields of the game scene.
struct Lists {
    nlohmann::json levels, envs, paths;
};

Lists GameLists() {
    Lists l;
    const nlohmann::json scene = Read("scenes/Game.json");
    for (const auto& root : scene["objects"]) {
        Walk(root, [&](const nlohmann::json& o) {
            if (const auto* f = Fields(o, "LevelManager")) l.levels = (*f)["_Levels"];
            if (const auto* f = Fields(o, "EnvManager")) l.envs = (*f)["_EnvGroups"];
            if (const auto* f = Fields(o, "PathManager")) l.paths = (*f)["_PathGroups"];
        });
    }
    return l;
}

TEST(ShippedLevelsTest, TheListUsesEveryKindOfTrackObject) {
    const Lists lists = GameLists();
    ASSERT_GE(lists.levels.size(), 30u);
    std::set<std::string> kinds, ends;
    for (const auto& entry : lists.levels) {
        const std::string path = entry["prefab"];
        EXPECT_EQ(path.find("test_level"), std::string::npos) << path;
        const nlohmann::json level = Read(path)["root"];
        ends.insert((*Fields(level, "LevelDetailScript"))["_EndSystem"]["prefab"]);
        Walk(level, [&](const nlohmann::json& o) {
            const std::string prefab = o.value("prefab", "");
            if (o.value("tag", "") == "Money") kinds.insert("money");
            if (const auto* gate = Fields(o, "Gate")) kinds.insert((*gate)["type"]);
            if (const auto* item = Fields(o, "LikeItem")) {
                kinds.insert((*item)["_Count"].get<int>() < 0 ? "loss" : "gain");
            }
            if (const auto* post = Fields(o, "PostItem")) {
                const bool running = post->value("isRunningPost", false);
                kinds.insert(!running                         ? "still post"
                             : post->value("useLimbs", false) ? "legged post"
                                                              : "sliding post");
            }
            // A walker carrying a like item across the road.
            if (Fields(o, "AnimateObj") != nullptr) {
                for (const auto& c : o.value("children", nlohmann::json::array())) {
                    if (c.value("prefab", "") == "prefabs/track/like_item.json")
                        kinds.insert("sliding item");
                }
            }
        });
    }
    EXPECT_EQ(kinds,
              (std::set<std::string>{"IncreaseRange", "DecreaseRange", "IncreaseFireRate",
                                     "DecreaseFireRate", "gain", "loss", "still post",
                                     "sliding post", "legged post", "sliding item", "money"}));
    // The shared end section and both longer ones, each a real end section (tiles and posts).
    EXPECT_EQ(ends.size(), 3u);
    for (const std::string& end : ends) {
        int tiles = 0, posts = 0;
        const nlohmann::json section = Read(end)["root"];
        const std::string base = section.value("prefab", "");
        Walk(section, [&](const nlohmann::json& o) {
            tiles += o.value("prefab", "") == "prefabs/track/bonus_tile.json" ? 1 : 0;
            posts += o.value("prefab", "") == "prefabs/track/end_system_post.json" ? 1 : 0;
        });
        if (!base.empty()) {
            Walk(Read(base)["root"], [&](const nlohmann::json& o) {
                tiles += o.value("prefab", "") == "prefabs/track/bonus_tile.json" ? 1 : 0;
                posts += o.value("prefab", "") == "prefabs/track/end_system_post.json" ? 1 : 0;
            });
        }
        EXPECT_GE(tiles, 10) << end;
        EXPECT_GT(posts, 0) << end;
    }
}

// Groups run one after another from level 1: each is reached within the list when the groups
// before it leave room, and a group without a template would place nothing.
TEST(ShippedLevelsTest, EveryEnvironmentAndPathGroupIsReachedWithinTheList) {
    const Lists lists = GameLists();
    for (const auto* groups : {&lists.envs, &lists.paths}) {
        ASSERT_GE(groups->size(), 2u);
        int before = 0;
        std::set<std::string> templates;
        for (const auto& g : *groups) {
            EXPECT_LT(before, static_cast<int>(lists.levels.size())) << g.dump();
            before += g["_LevelsCount"].get<int>();
            const auto& t = g.contains("_Env") ? g["_Env"] : g["_Path"];
            templates.insert(t["prefab"].get<std::string>());
            EXPECT_TRUE(Read(t["prefab"]).contains("root")) << t.dump();
        }
        EXPECT_EQ(templates.size(), groups->size());
    }
}

}  // namespace
