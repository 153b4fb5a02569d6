#pragma once
// Internal to the data table unit (not installed): the event guard and the
// per-line arrays shared by its .cpp files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "fundora/Vexa_csvcore.h"

namespace vexa {

/// Slots a TEventGuard empties for its lifetime.
enum : uint32_t {
  egChange = 1,
  egSetup = 2,
  egNames = 4,
  egCellState = 8,
  egAttrib = 16,
  egMatChange = 32,  ///< the matrix's OnChange (the table's data-changed hook)
  egMatResize = 64,  ///< the matrix's OnResize (the table follows resizes made on the matrix)
  egAllChanges = egChange | egSetup | egNames | egCellState | egAttrib,
};

/// Empties the chosen event slots of a table and of its current matrix and
/// puts the handlers back when it goes out of scope, also when an exception
/// escapes. Events meant to fire after an operation are fired after the
/// guard's scope has ended.
class TDataTable::TEventGuard {
public:
  TEventGuard(TDataTable& Table, uint32_t Slots) noexcept : FTable(Table), FMatrix(Table.FNumData), FSlots(Slots) {
    Swap();
  }
  ~TEventGuard() { Swap(); }
  TEventGuard(const TEventGuard&) = delete;
  TEventGuard& operator=(const TEventGuard&) = delete;

private:
  void Swap() noexcept {
    if (FSlots & egChange) FChange.swap(FTable.OnChange);
    if (FSlots & egSetup) FSetup.swap(FTable.OnChangeSetup);
    if (FSlots & egNames) FNames.swap(FTable.OnChangeNames);
    if (FSlots & egCellState) FCellState.swap(FTable.OnChangeCellState);
    if (FSlots & egAttrib) FAttrib.swap(FTable.OnChangeAttrib);
    if (FSlots & egMatChange) FMatChange.swap(FMatrix->OnChange);
    if (FSlots & egMatResize) FMatResize.swap(FMatrix->OnResize);
  }

  TDataTable& FTable;
  TMatrix* FMatrix;
  uint32_t FSlots;
  TNotifyEvent FChange, FSetup, FNames, FCellState, FAttrib, FMatChange, FMatResize;
};

/// The per-column and per-row arrays of a table, built aside and swapped in.
struct TDataTable::TArrays {
  std::vector<int32_t> RowAtt;
  std::vector<int32_t> ColAtt;
  std::vector<TVTypeSpec> VType;
  std::vector<std::vector<uint8_t>> CState;
  std::vector<TDTNameStr> ColName;
  std::vector<TDTNameStr> RowName;
};

namespace datatable_detail {

/// "C-<Index>" or "R-<Index>".
std::string DefaultName(char Prefix, int64_t Index);

inline size_t Ix(int32_t OneBased) { return static_cast<size_t>(OneBased - 1); }

/// Blank or tab, and trimming them: the text readers' rule for fields.
using csvcore::IsBlank;
using csvcore::TrimBlanks;

}  // namespace datatable_detail

}  // namespace vexa
