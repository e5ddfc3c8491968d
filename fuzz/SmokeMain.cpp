// Runs the seed corpus through the fuzz target's entry when there is no libFuzzer (gcc builds),
// so the target keeps building and its seeds keep passing. Files named valid-* must load, every
// other file must be refused with a SceneLoadError.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "SceneLoaderFuzz.h"

int main(int argc, char** argv) {
  fuzz::Setup();
  std::vector<std::filesystem::path> inputs;
  std::vector<std::string> roots(argv + 1, argv + argc);
  if (roots.empty()) roots.push_back(BOOKSHOP_FUZZ_CORPUS);
  for (const auto& root : roots) {
    if (std::filesystem::is_directory(root)) {
      for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.emplace_back(root);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  int passed = 0;
  int failed = 0;
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool loaded = fuzz::RunOne(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const bool expected = path.filename().string().rfind("valid-", 0) == 0;
    if (loaded == expected) {
      ++passed;
    } else {
      ++failed;
      std::cerr << path.string() << ": " << (loaded ? "loaded but should be refused" : "refused but should load") << "\n";
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 && passed > 0 ? 0 : 1;
}
