#include "foundation/Vexa_storage.h"

namespace vexa {
namespace {

bool TryMultiply(uint64_t a, uint64_t b, uint64_t& Product) noexcept {
  return !__builtin_mul_overflow(a, b, &Product);
}

bool TryAdd(uint64_t a, uint64_t b, uint64_t& Sum) noexcept {
  return !__builtin_add_overflow(a, b, &Sum);
}

}  // namespace

bool TryMultiplyDims(std::span<const int64_t> Dims, uint64_t& Product) noexcept {
  uint64_t Result = 1;
  for (const int64_t Dim : Dims) {
    if (Dim < 0 || !TryMultiply(Result, static_cast<uint64_t>(Dim), Result)) {
      return false;
    }
  }
  Product = Result;
  return true;
}

// Level k of the nesting holds d1 * ... * dk entries: inner vector objects
// for every level but the last, elements at the last one.
bool TryNestedStorageBytes(std::span<const int64_t> Dims, uint64_t ElemSize, uint64_t VectorSize,
                           uint64_t& Bytes) noexcept {
  uint64_t Entries = 1;
  uint64_t Total = 0;
  for (size_t Level = 0; Level < Dims.size(); ++Level) {
    const int64_t Dim = Dims[Level];
    if (Dim < 0 || !TryMultiply(Entries, static_cast<uint64_t>(Dim), Entries)) {
      return false;
    }
    const bool Last = Level + 1 == Dims.size();
    uint64_t LevelBytes = 0;
    if (!TryMultiply(Entries, Last ? ElemSize : VectorSize, LevelBytes) ||
        !TryAdd(Total, LevelBytes, Total)) {
      return false;
    }
  }
  Bytes = Total;
  return true;
}

}  // namespace vexa
