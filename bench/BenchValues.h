#pragma once
// Fixed pseudo-random values for the benchmarks' data, so every run and both
// sides of a comparison see the same numbers.

#include <cstdint>

namespace vexa::bench {

/// Values in [−0.5, 0.5) from a 64-bit linear congruential generator.
class TValues {
public:
  explicit TValues(uint64_t Seed = 2024) : FState(Seed) {}
  double Next() {
    FState = FState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(FState >> 11) / 9007199254740992.0 - 0.5;
  }

private:
  uint64_t FState;
};

}  // namespace vexa::bench
