// One reload of the game scene: the load of content/scenes/Game.json (every object and
// component built, the old scene destroyed) and the first frame, in which the level is chosen,
// copied from its template and set up. Goal: at most 5 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backend/headless/headless_platform.h"
#include "game/economy/game_save_helper.h"
#include "game/game_types.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/host_types.h"
#include "host/io/files.h"
#include "host/io/prefs.h"
#include "host/unique_temp_folder.h"

namespace {

namespace fs = std::filesystem;

void BM_GameSceneReload(benchmark::State& state) {
    const host_test::UniqueTempFolder data("viralrush-flow-bench-");
    host::Files::Current().SetDataFolder(data.path().string());
    host::Prefs::Current().Reload();
    host::Log::SetConsoleEnabled(false);
    host::RegisterHostTypes();
    RegisterGameTypes();
    {
        headless::HeadlessPlatform platform;
        host::Engine engine;
        engine.SetContentFolder(fs::path(VIRALRUSH_SOURCE_DIR) / "content");
        if (!engine.LoadScene("Game").empty()) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        engine.Frame(1.0 / 60);
        for (auto _ : state) {
            engine.LoadScene("Game");
            engine.Frame(1.0 / 60);
        }
        state.counters["objects"] = engine.scene().objectCount();
    }
    GameSaveHelper::OnSaveFileLoaded.Clear();
    host::Log::SetConsoleEnabled(true);
    host::Files::Current().SetDataFolder("");
}
BENCHMARK(BM_GameSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
