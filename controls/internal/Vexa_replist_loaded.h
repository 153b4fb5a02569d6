#pragma once
// A report list read aside by the CSV and XML readers, committed to the list
// in one step when the whole input was read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/Vexa_replist.h"
#include "fundora/Vexa_dstruct.h"

namespace vexa::replist_detail {

struct TLoaded {
  std::unique_ptr<TStringArray> Cells;  ///< attributes 0, unsorted
  int32_t NrOfCols = 1;
  int32_t NrOfRows = 0;
  std::vector<TNameStrType> Names;      ///< index 1..NrOfCols
  std::vector<TColFmtString> Formats;
  std::vector<TCheckMode> Modes;
  std::string DataID;
  std::string Comment;
  std::string CommonHeader;
};

}  // namespace vexa::replist_detail
