#pragma once
/// @file
/// The largest storage one allocation of a container may ask for.
///
/// Every container of the family (the base package's string array as well as
/// the numerics' vectors and matrices, foundation/Vexa_storage.h) compares the
/// byte size of new storage with StorageLimit() before allocating: on Linux an
/// oversized allocation may "succeed" and the process is killed later when
/// the pages are touched, so the request is refused up front. Tests lower the
/// limit to force the failure paths.

#include <cstdint>

#include "platform/Vexa_export.h"

namespace vexa {

/// Largest storage, in bytes, one allocation may ask for. The default is the
/// machine's physical memory.
VEXA_API uint64_t StorageLimit() noexcept;
/// Sets the largest storage one allocation may ask for; 0 restores the
/// default (physical memory). Tests lower it to force the failure path.
VEXA_API void SetStorageLimit(uint64_t Bytes) noexcept;
/// The machine's physical memory in bytes (a large fallback if unknown).
VEXA_API uint64_t PhysicalMemoryBytes() noexcept;
/// True when an allocation of Bytes is within StorageLimit().
VEXA_API bool StorageFits(uint64_t Bytes) noexcept;

}  // namespace vexa
