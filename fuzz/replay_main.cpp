// Replays inputs through a fuzz target once each, for the normal builds
// (g++, under AddressSanitizer and UndefinedBehaviorSanitizer in CI):
//   fuzz_<target> <file or folder>...
// Folders are read recursively in name order; a missing folder is skipped.
// A broken contract aborts (see FuzzContract.h); otherwise the exit code is 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

std::vector<uint8_t> ReadWhole(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<fs::path> Files;
  for (int i = 1; i < argc; ++i) {
    const fs::path Arg(argv[i]);
    std::error_code Ec;
    if (fs::is_regular_file(Arg, Ec)) {
      Files.push_back(Arg);
    } else if (fs::is_directory(Arg, Ec)) {
      for (const auto& Entry : fs::recursive_directory_iterator(Arg)) {
        if (Entry.is_regular_file() && Entry.path().filename().string().front() != '.') {
          Files.push_back(Entry.path());
        }
      }
    }
  }
  std::sort(Files.begin(), Files.end());
  for (const auto& File : Files) {
    const std::vector<uint8_t> Input = ReadWhole(File);
    std::fprintf(stderr, "replay %s (%zu bytes)\n", File.string().c_str(), Input.size());
    LLVMFuzzerTestOneInput(Input.data(), Input.size());
  }
  // The empty input is always worth one run.
  LLVMFuzzerTestOneInput(nullptr, 0);
  std::printf("%zu inputs replayed\n", Files.size());
  return 0;
}
