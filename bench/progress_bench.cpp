// One save tick of the progress store: encode a 40-key store as the "Settings" text and commit it
// to the persistent store, as the 1 s save timer does. Goal: at most 60 µs.
// The encoding alone, beside the JSON library's compact dump of the same object (the anchor).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/PersistentStore.h"
#include "game/progress/SettingsCodec.h"

namespace {

// A store as a game well under way holds it: the fixed keys and the purchase areas' prices.
OrderedIntMap PlayedStore() {
  OrderedIntMap settings;
  const char* fixed[] = {"Money", "Tutorial", "CreateSpeedLevel", "PrinterSpeedLevel", "YourCapacityLevel"};
  for (const char* key : fixed) settings.Set(key, 1);
  for (int i = static_cast<int>(settings.Count()); i < 40; ++i) settings.Set("shelfArea" + std::to_string(i), 100 - i);
  return settings;
}

void BM_EncodeSettings(benchmark::State& state) {
  OrderedIntMap settings = PlayedStore();
  int money = 0;
  for (auto _ : state) {
    settings.Set("Money", ++money);
    benchmark::DoNotOptimize(EncodeSettings(settings));
  }
}
BENCHMARK(BM_EncodeSettings);

void BM_LibraryDumpOfTheSameObject(benchmark::State& state) {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  for (const auto& entry : PlayedStore()) document[entry.key] = entry.value;
  int money = 0;
  for (auto _ : state) {
    document["Money"] = ++money;
    benchmark::DoNotOptimize(document.dump());
  }
}
BENCHMARK(BM_LibraryDumpOfTheSameObject);

void BM_SaveTick(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bookshop-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  {
    engine::PersistentStore store = engine::PersistentStore::Open(folder);
    OrderedIntMap settings = PlayedStore();
    int money = 0;
    for (auto _ : state) {
      settings.Set("Money", ++money);  // the balance moves between saves
      store.Set("Settings", EncodeSettings(settings));
      store.Save();
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SaveTick)->Unit(benchmark::kMicrosecond);
