// The ln n! table, filled once on first use.

#include "fundora/Vexa_lnfactorial.h"

#include <array>
#include <cmath>
#include <limits>

namespace vexa {

namespace {

using TLnFactTable = std::array<double, static_cast<size_t>(kLnFactorialMax) + 1>;

TLnFactTable MakeTable() noexcept {
  TLnFactTable Table{};
  for (size_t n = 0; n < Table.size(); ++n) {
    // lgamma_r leaves the global signgam alone (std::lgamma writes it).
    int Sign = 0;
    Table[n] = n < 2 ? 0.0 : ::lgamma_r(static_cast<double>(n) + 1.0, &Sign);
  }
  return Table;
}

}  // namespace

double LnFactorial(int32_t n) noexcept {
  static const TLnFactTable Table = MakeTable();
  if (n < 0 || n > kLnFactorialMax) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return Table[static_cast<size_t>(n)];
}

}  // namespace vexa
