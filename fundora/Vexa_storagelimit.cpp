#include "fundora/Vexa_storagelimit.h"

#include <unistd.h>

#include <atomic>

namespace vexa {
namespace {

/// 0 means "not set": the limit is then the physical memory. Constant-
/// initialised, so it is valid even while other files are initialised.
std::atomic<uint64_t> StorageLimitBytes{0};

/// Fallback when the system does not tell its memory size.
constexpr uint64_t UnknownMemoryBytes = uint64_t{1} << 40;

}  // namespace

uint64_t PhysicalMemoryBytes() noexcept {
  const long Pages = sysconf(_SC_PHYS_PAGES);
  const long PageSize = sysconf(_SC_PAGESIZE);
  uint64_t Bytes = 0;
  if (Pages <= 0 || PageSize <= 0 ||
      __builtin_mul_overflow(static_cast<uint64_t>(Pages), static_cast<uint64_t>(PageSize), &Bytes)) {
    return UnknownMemoryBytes;
  }
  return Bytes;
}

uint64_t StorageLimit() noexcept {
  const uint64_t Limit = StorageLimitBytes.load();
  return Limit != 0 ? Limit : PhysicalMemoryBytes();
}

void SetStorageLimit(uint64_t Bytes) noexcept { StorageLimitBytes.store(Bytes); }

bool StorageFits(uint64_t Bytes) noexcept { return Bytes <= StorageLimit(); }

}  // namespace vexa
