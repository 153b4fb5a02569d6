#pragma once
// Internal (not installed): helpers shared by the multivariate and
// clustering routines of Vexa_math2: writing results through the
// containers' rules, guarded work buffers.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "linalg/Vexa_matrix.h"

namespace vexa::multivar_detail {

/// Writes the Nc × Nr block of Cells (column by column) into the top-left
/// corner of M, which must be at least that large. Per-cell OnChange when a
/// handler is assigned, as the element setter; otherwise no event.
void WriteBlock(TMatrix& M, int32_t Nc, int32_t Nr, std::span<const double> Cells);
/// Resizes M to Nc × Nr (its own events) and writes Cells as WriteBlock.
void StoreMatrix(TMatrix& M, int32_t Nc, int32_t Nr, std::span<const double> Cells);
/// Resizes V to Values.size() elements and writes them (per-element OnChange
/// when a handler is assigned).
void StoreVector(TVector& V, std::span<const double> Values);

/// A zero-filled work buffer of Count doubles (Count ≥ 0), refused above the
/// storage limit: raises EVexaMath2Error "<Routine>: not enough memory".
std::vector<double> WorkBuffer(const char* Routine, int64_t Count);
/// The same test without allocating (true when Count doubles fit).
bool WorkFits(int64_t Count) noexcept;

}  // namespace vexa::multivar_detail
