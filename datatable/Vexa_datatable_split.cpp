// Data table: dividing the rows or columns into parts.

#include <cstdint>

#include "datatable/Vexa_datatable.h"

namespace vexa {

int32_t TDataTable::PrepareSplitCounts(TDataSetSplitMode SplitMode, int32_t SplitSize, bool CreateAllPairs,
                                       TIntArray& DataCnts) const {
  if (SplitMode > splitTstTrn) {
    return -1;
  }
  const int32_t n = SplitMode == splitColumns ? FNrOfCols : FNrOfRows;
  const int32_t k = SplitSize;
  if (k < 2 || k > n) {
    return -1;
  }
  TIntArray Parts(static_cast<size_t>(k), n / k);
  for (int32_t i = 0; i < n % k; ++i) {
    ++Parts[static_cast<size_t>(i)];
  }
  TIntArray Counts;
  if (SplitMode != splitTstTrn) {
    Counts = Parts;
  } else {
    const int32_t Pairs = CreateAllPairs ? k : 1;
    for (int32_t i = 0; i < Pairs; ++i) {
      Counts.push_back(Parts[static_cast<size_t>(i)]);
      Counts.push_back(n - Parts[static_cast<size_t>(i)]);
    }
  }
  DataCnts.swap(Counts);
  return static_cast<int32_t>(DataCnts.size());
}

}  // namespace vexa
