#pragma once
// Internal to the scalar math unit (not installed): the test seam of its
// Gaussian random numbers.

#include <functional>

namespace vexa::math1_detail {

/// Replaces the uniform source of GRandom (empty restores the platform
/// generator) and forgets the stored second value.
void SetGRandomUniformSource(std::function<double()> Source);

}  // namespace vexa::math1_detail
