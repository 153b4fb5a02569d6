#pragma once
// The checks every fuzz target makes beyond "no crash" (docs/FUZZING.md):
//  - only the documented error classes escape a reader (exact class);
//  - a failed load leaves the container as it was (dimensions and a
//    checksum of the cells);
//  - what loads, saved and loaded again, gives the same dimensions and
//    cells, bitwise with every NaN counted as one pattern;
//  - no single allocation while an input runs exceeds the lowered storage
//    limit plus a fixed allowance (FuzzAllocations.cpp).
// A broken promise prints what happened and aborts, which both libFuzzer
// and the replay program report as a failure.
//
// Targets include this header, define FuzzOneInput (FuzzAllocations.cpp
// holds libFuzzer's entry point around it) and call FuzzSetup() first.
// Nothing here is part of the installed library.

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/Vexa_storage.h"
#include "platform/Vexa_exceptions.h"

namespace vexa::fuzz {

/// The storage limit inside the targets: a forged size is refused instead of
/// allocated.
inline constexpr uint64_t kFuzzStorageLimit = uint64_t{64} << 20;
/// What one allocation may ask for beyond the storage limit: a reader's own
/// buffers beside a container at the limit (line and tag buffers, block
/// copies, a stream's growth step).
inline constexpr uint64_t kFuzzAllocationAllowance = uint64_t{1} << 20;
/// The largest single allocation while an input runs (65 MiB; campaigns run
/// with -malloc_limit_mb=65, scripts/fuzz.sh).
inline constexpr uint64_t kFuzzAllocationLimit = kFuzzStorageLimit + kFuzzAllocationAllowance;

/// The target: runs one input (defined by each fuzz/<target>.cpp).
int FuzzOneInput(const uint8_t* Data, size_t Size);

/// Once per process: the lowered storage limit.
inline void FuzzSetup() {
  static const bool Done = [] {
    SetStorageLimit(kFuzzStorageLimit);
    return true;
  }();
  (void)Done;
}

/// Prints the broken promise and aborts.
[[noreturn]] inline void Violation(const std::string& What) {
  std::fprintf(stderr, "fuzz contract violated: %s\n", What.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool Condition, const std::string& What) {
  if (!Condition) {
    Violation(What);
  }
}

/// The input as a string of bytes.
inline std::string Bytes(const uint8_t* Data, size_t Size) {
  return Size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(Data), Size);
}

/// A file of this process in the temporary folder, removed with the object.
class TScratchFile {
public:
  explicit TScratchFile(const std::string& Tag) {
    const auto Dir = std::filesystem::temp_directory_path();
    FPath = (Dir / ("vexa_fuzz_" + std::to_string(getpid()) + "_" + Tag)).string();
  }
  ~TScratchFile() {
    std::error_code Ec;
    std::filesystem::remove(FPath, Ec);
  }
  TScratchFile(const TScratchFile&) = delete;
  TScratchFile& operator=(const TScratchFile&) = delete;

  const std::string& Path() const { return FPath; }
  /// Writes the bytes as the whole file and returns its path.
  const std::string& Write(const std::string& Content) const {
    std::ofstream Out(FPath, std::ios::binary | std::ios::trunc);
    Out.write(Content.data(), static_cast<std::streamsize>(Content.size()));
    Out.close();
    if (!Out) {
      Violation("cannot write the scratch file " + FPath);
    }
    return FPath;
  }

private:
  std::string FPath;
};

/// True when E is exactly one of the classes Allowed.
template <class... Allowed>
bool IsExactly(const std::exception& E) {
  return ((typeid(E) == typeid(Allowed)) || ...);
}

/// Runs Call; an exception of exactly one of the classes Allowed is caught
/// and reported as true, anything else breaks the contract. False when
/// Call returned normally.
template <class... Allowed, class TCall>
bool CallGuarded(const char* What, TCall&& Call) {
  try {
    Call();
    return false;
  } catch (const std::exception& E) {
    if (IsExactly<Allowed...>(E)) {
      return true;
    }
    Violation(std::string(What) + ": undocumented exception " + typeid(E).name() + ": " + E.what());
  } catch (...) {
    Violation(std::string(What) + ": exception of unknown type");
  }
}

/// Dimensions and a checksum of the cells (FNV-1a over the bit patterns;
/// every NaN counts as the same pattern).
struct TShape {
  std::vector<int64_t> Dims;
  uint64_t Sum = 14695981039346656037ull;
  std::string Text;  // extra state (DataID, sparse form, comment)

  void AddBits(uint64_t Bits) {
    for (int i = 0; i < 8; ++i) {
      Sum ^= (Bits >> (8 * i)) & 0xFF;
      Sum *= 1099511628211ull;
    }
  }
  void Add(double x) { AddBits(std::isnan(x) ? 0x7FF8000000000000ull : std::bit_cast<uint64_t>(x)); }
  void Add(int32_t x) { AddBits(static_cast<uint32_t>(x)); }
  bool operator==(const TShape&) const = default;

  std::string Describe() const {
    std::string S = "dims";
    for (const int64_t d : Dims) {
      S += " " + std::to_string(d);
    }
    return S + ", sum " + std::to_string(Sum) + ", text '" + Text.substr(0, 60) + "'";
  }
};

/// Shape of a nested array [column][row]... of doubles or integers.
template <class T>
void AddArray(TShape& S, const std::vector<T>& A) {
  S.Dims.push_back(static_cast<int64_t>(A.size()));
  for (const auto& x : A) {
    if constexpr (std::is_arithmetic_v<T>) {
      S.Add(x);
    } else {
      AddArray(S, x);
    }
  }
}
template <class T>
TShape ShapeOfArray(const std::vector<T>& A) {
  TShape S;
  AddArray(S, A);
  return S;
}

/// Requires Before == After (the failed load changed nothing).
inline void RequireUnchanged(const char* What, const TShape& Before, const TShape& After) {
  if (!(Before == After)) {
    Violation(std::string(What) + ": failed load changed the container: before " + Before.Describe() +
              "; after " + After.Describe());
  }
}

/// Requires Loaded == Reloaded (the round trip kept everything).
inline void RequireSame(const char* What, const TShape& Loaded, const TShape& Reloaded) {
  if (!(Loaded == Reloaded)) {
    Violation(std::string(What) + ": round trip differs: loaded " + Loaded.Describe() + "; reloaded " +
              Reloaded.Describe());
  }
}

}  // namespace vexa::fuzz
