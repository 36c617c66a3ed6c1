// CPU cost of one save and one load of a record with 100 level entries, with the disk write
// (temp file, fsync, rename) measured on its own, and what a save costs the frame that asks for
// it now that the write runs on the I/O thread. Goals: serialise + encrypt and read + decrypt +
// parse at most 100 us each; a save request at most that (no disk wait), an unchanged save a
// few microseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/economy/encryptor_class.h"
#include "game/economy/game_save_helper.h"
#include "game/economy/saved_data.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/core/scene_object.h"
#include "host/io/files.h"
#include "host/unique_temp_folder.h"

namespace {

SavedData Record() {
    SavedData d;
    d._Money = 123456.78f;
    d._LevelsCompleted = 57;
    d._ExternalLevel = 58;
    d._CompleteLevels.resize(SavedData::kDefaultLevelCount);
    for (int i = 0; i < 57; ++i)
        d._CompleteLevels[i] = {
            LevelState::Completed, "Level_" + std::to_string(i), 3, true, false, false};
    return d;
}

// A data folder of its own for the benchmarks that touch the disk.
class BenchFolder {
  public:
    BenchFolder() { host::Files::Current().SetDataFolder(folder_.path().string()); }
    ~BenchFolder() { host::Files::Current().SetDataFolder(""); }

  private:
    host_test::UniqueTempFolder folder_{"viralrush-save-bench-"};
};

void BM_SaveSerialiseAndEncrypt(benchmark::State& state) {
    const SavedData record = Record();
    for (auto _ : state) {
        const std::string json = record.ToJsonText();
        auto encrypted = EncryptorClass::Encrypt(json);
        benchmark::DoNotOptimize(encrypted);
    }
    state.counters["file_bytes"] =
        static_cast<double>(EncryptorClass::Encrypt(record.ToJsonText()).value().size());
}
BENCHMARK(BM_SaveSerialiseAndEncrypt)->Unit(benchmark::kMicrosecond);

// The atomic write alone, as a periodic save of a changed record does it: temp file, write,
// fsync, rename over the earlier file (the folder is synced only when the file is new).
// Two records take turns, since a file that already holds the text is not rewritten.
// Disk-bound, no goal.
void BM_SaveWriteFile(benchmark::State& state) {
    const BenchFolder folder;
    SavedData other = Record();
    other._Money += 1;
    const std::string texts[2] = {EncryptorClass::Encrypt(Record().ToJsonText()).value(),
                                  EncryptorClass::Encrypt(other.ToJsonText()).value()};
    size_t turn = 0;
    for (auto _ : state) {
        auto written = host::Files::Current().WriteAllText("PlayerData.save", texts[turn]);
        if (!written.ok()) state.SkipWithError(written.error().c_str());
        turn ^= 1;
    }
}
BENCHMARK(BM_SaveWriteFile)->Unit(benchmark::kMicrosecond);

double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// A save component in a running engine, as the game has it, writing into a bench folder.
class SaveInEngine {
  public:
    SaveInEngine() {
        host::Log::SetConsoleEnabled(false);
        host::Files::Current().SetWriteDelivery(host::WriteDelivery::WhenReady);
        save_ = engine_.scene().CreateObject("Save")->AddComponent<GameSaveHelper>();
        save_->_SavedData = Record();
        host::Files::Current().FinishWrites();
    }
    ~SaveInEngine() {
        host::Files::Current().FinishWrites();
        host::Files::Current().SetWriteDelivery(host::WriteDelivery::AfterFixedFrames);
        GameSaveHelper::Instance = {};
        host::Log::SetConsoleEnabled(true);
    }
    GameSaveHelper& save() { return *save_; }

  private:
    BenchFolder folder_;
    host::Engine engine_;
    GameSaveHelper* save_ = nullptr;
};

// The main thread's part of a periodic save of a changed record: compare, serialise, encrypt,
// queue, notify, plus the delivery of finished outcomes that a frame start does. The fsync and
// rename run meanwhile on the I/O thread, where a newer record replaces one not yet started.
void BM_SaveRequest(benchmark::State& state) {
    SaveInEngine game;
    for (auto _ : state) {
        game.save()._SavedData._Money += 1;
        benchmark::DoNotOptimize(game.save().SaveData());
        host::Files::Current().DeliverWrites();
    }
}
BENCHMARK(BM_SaveRequest)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

// A save of a record that has not changed since the last one: a field-by-field comparison and
// the notification, nothing serialised, nothing written.
void BM_SaveUnchanged(benchmark::State& state) {
    SaveInEngine game;
    game.save().SaveData();
    host::Files::Current().FinishWrites();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.save().SaveData());
    }
}
BENCHMARK(BM_SaveUnchanged)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

void BM_LoadReadDecryptParse(benchmark::State& state) {
    const BenchFolder folder;
    const SavedData record = Record();
    if (!host::Files::Current()
             .WriteAllText("PlayerData.save", EncryptorClass::Encrypt(record.ToJsonText()).value())
             .ok()) {
        state.SkipWithError("could not write the save file");
        return;
    }
    for (auto _ : state) {
        const auto text = host::Files::Current().ReadAllText("PlayerData.save");
        const auto json = EncryptorClass::Decrypt(text.value());
        auto parsed = SavedData::FromJsonText(json.value());
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_LoadReadDecryptParse)->Unit(benchmark::kMicrosecond);

}  // namespace
