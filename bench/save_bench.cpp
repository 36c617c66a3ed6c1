// CPU cost of one save and one load of a record with 100 level entries, with the disk write
// (temp file, fsync, rename) measured on its own. Goal: serialise + encrypt and read + decrypt +
// parse at most 100 us each.
#include <benchmark/benchmark.h>

#include <string>

#include "game/economy/encryptor_class.h"
#include "game/economy/saved_data.h"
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
    BenchFolder() { host::Files::SetDataFolder(folder_.path().string()); }
    ~BenchFolder() { host::Files::SetDataFolder(""); }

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
        auto written = host::Files::WriteAllText("PlayerData.save", texts[turn]);
        if (!written.ok()) state.SkipWithError(written.error().c_str());
        turn ^= 1;
    }
}
BENCHMARK(BM_SaveWriteFile)->Unit(benchmark::kMicrosecond);

void BM_LoadReadDecryptParse(benchmark::State& state) {
    const BenchFolder folder;
    const SavedData record = Record();
    if (!host::Files::WriteAllText("PlayerData.save",
                                   EncryptorClass::Encrypt(record.ToJsonText()).value())
             .ok()) {
        state.SkipWithError("could not write the save file");
        return;
    }
    for (auto _ : state) {
        const auto text = host::Files::ReadAllText("PlayerData.save");
        const auto json = EncryptorClass::Decrypt(text.value());
        auto parsed = SavedData::FromJsonText(json.value());
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(BM_LoadReadDecryptParse)->Unit(benchmark::kMicrosecond);

}  // namespace
