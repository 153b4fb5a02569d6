// Data table: cell states, attributes, column tests and fingerprints.

#include <algorithm>
#include <array>
#include <bitset>
#include <span>
#include <string>

#include "datatable/Vexa_datatable.h"
#include "datatable/internal/Vexa_datatable_detail.h"
#include "foundation/Vexa_math1.h"
#include "foundation/Vexa_ranges.h"
#include "fundora/Vexa_dstruct.h"

namespace vexa {

using datatable_detail::Ix;

namespace {

// Both marking bits together; UnmarkAllCells clears them and ExchangeMarkings trades them.
constexpr uint8_t kMarks = csMark1 | csMark2;

/// The CRC-32 step table, taken from the base package's CalcNextCRC32
/// (register 0 fed with byte b gives entry b), so that the lanes below can
/// advance without a call per byte.
const std::array<uint32_t, 256>& CRCTable() {
  // Built on the first call and shared afterwards.
  static const std::array<uint32_t, 256> Table = [] {
    std::array<uint32_t, 256> T{};
    for (uint32_t b = 0; b < 256; ++b) {
      T[b] = CalcNextCRC32(static_cast<uint8_t>(b), 0);
    }
    return T;
  }();
  return Table;
}

/// Eight CRC-32 lanes: the byte at 1-based position j goes to lane j mod 8.
class TCRCLanes {
public:
  // Every lane starts with all bits set, and Text inverts each lane at the end.
  TCRCLanes() { FAcc.fill(0xFFFFFFFFu); }
  void Feed(uint8_t Byte, size_t Position) {
    // Position & 7 is Position mod 8: position 1 feeds lane 1, and positions 8, 16 and so on feed
    // lane 0.
    uint32_t& a = FAcc[Position & 7u];
    a = CalcNextCRC32(Byte, a);
  }
  // Every string starts again at position 1, so a byte's lane depends on its place in its own
  // string.
  void FeedText(const std::string& S) {
    for (size_t i = 0; i < S.size(); ++i) {
      Feed(static_cast<uint8_t>(S[i]), i + 1);
    }
  }
  /// Bytes at positions 1..Bytes.size().
  void FeedRun(const std::vector<uint8_t>& Bytes) {
    const auto& T = CRCTable();
    const size_t n = Bytes.size();
    const uint8_t* p = Bytes.data();
    std::array<uint32_t, 8> a = FAcc;
    size_t i = 0;
    // Element i (0-based) has position i + 1: a group of eight starting at a
    // multiple of eight feeds lanes 1..7, then 0.
    for (; i + 8 <= n; i += 8) {
      for (size_t k = 0; k < 8; ++k) {
        uint32_t& x = a[(k + 1) & 7u];
        // One table lookup per byte, indexed by the low byte of lane xor input and xored with the
        // lane shifted right by 8; the lanes work in the copy a and are written back once.
        x = T[(x ^ p[i + k]) & 0xFFu] ^ (x >> 8);
      }
    }
    // A tail of fewer than eight bytes takes the same step one byte at a time.
    for (; i < n; ++i) {
      uint32_t& x = a[(i + 1) & 7u];
      x = T[(x ^ p[i]) & 0xFFu] ^ (x >> 8);
    }
    FAcc = a;
  }
  std::string Text() const {
    std::string s;
    s.reserve(64);
    for (const uint32_t a : FAcc) {
      // Eight groups of eight hex digits, lane 0 first, each the inverted register.
      s += Hex(static_cast<int32_t>(~a), 8);
    }
    return s;
  }

private:
  std::array<uint32_t, 8> FAcc{};
};

// The default serves loXorNot, the last op SetCellStates admits. loAndNot clears the bits of v: s
// = 0101 and v = 0011 give 0100.
uint8_t Combine(uint8_t s, uint8_t v, int32_t Op) {
  switch (Op) {
    case loAnd: return static_cast<uint8_t>(s & v);
    case loOr: return static_cast<uint8_t>(s | v);
    case loXor: return static_cast<uint8_t>(s ^ v);
    case loAndNot: return static_cast<uint8_t>(s & ~v);
    case loOrNot: return static_cast<uint8_t>(s | static_cast<uint8_t>(~v));
    default: return static_cast<uint8_t>(s ^ static_cast<uint8_t>(~v));
  }
}

// Only interval and ratio scales count as numeric in CountNumCells.
bool IsNumericScale(TMScaleType t) { return t == stInterval || t == stRatio; }

bool Valid(uint8_t s) { return (s & (csNoNumber | csEmpty)) == 0; }

int32_t Levels(const std::vector<int32_t>& Att) {
  // Only attributes 0..255 are counted; others are ignored, so the result is at most 256.
  std::bitset<256> Seen;
  for (const int32_t a : Att) {
    if (a >= 0 && a <= 255) {
      Seen.set(static_cast<size_t>(a));
    }
  }
  return static_cast<int32_t>(Seen.count());
}

int32_t MaxLength(const std::vector<TDTNameStr>& Names) {
  size_t n = 0;
  for (const auto& s : Names) {
    // Lengths are string sizes in bytes.
    n = std::max(n, s.size());
  }
  return static_cast<int32_t>(n);
}

/// First index of the extreme attribute of Lo..Hi (1-based, validated).
template <class TBetter>
int32_t ExtremeAttrib(const std::vector<int32_t>& Att, int32_t Lo, int32_t Hi, int32_t& Where, TBetter Better) {
  int32_t Best = Att[Ix(Lo)];
  Where = Lo;
  for (int32_t i = Lo + 1; i <= Hi; ++i) {
    // Better is strict, so ties keep the first index: attributes 5, 7, 7 from Lo give 7 at Lo + 1.
    if (Better(Att[Ix(i)], Best)) {
      Best = Att[Ix(i)];
      Where = i;
    }
  }
  return Best;
}

}  // namespace

// ---------------------------------------------------------------- cell states

void TDataTable::SetAllCellStates(uint8_t CellState) {
  for (auto& Col : FCState) {
    std::fill(Col.begin(), Col.end(), CellState);
  }
  Fire(OnChangeCellState);
}

void TDataTable::SetCellStates(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, uint8_t CellState,
                               int32_t LogicOp) {
  // An unknown LogicOp returns before anything changes, and no event fires.
  if (LogicOp < loAnd || LogicOp > loXorNot) {
    return;
  }
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      // Each cell combines its own state with CellState; loAndNot with csMark1 clears only that
      // mark.
      State(c, r) = Combine(State(c, r), CellState, LogicOp);
    }
  }
  Fire(OnChangeCellState);
}

void TDataTable::UnmarkAllCells() {
  for (auto& Col : FCState) {
    for (auto& s : Col) {
      s = static_cast<uint8_t>(s & ~kMarks);
    }
  }
  Fire(OnChangeCellState);
}

void TDataTable::InvertCellStates(uint8_t StateMask) {
  for (auto& Col : FCState) {
    for (auto& s : Col) {
      s = static_cast<uint8_t>(s ^ StateMask);
    }
  }
  Fire(OnChangeCellState);
}

void TDataTable::ExchangeMarkings() {
  for (auto& Col : FCState) {
    for (auto& s : Col) {
      // Both new bits come from the old state before it is rewritten, so marks 1 and 2 trade
      // places and other bits stay.
      const auto m1 = static_cast<uint8_t>((s & csMark1) != 0 ? csMark2 : 0);
      const auto m2 = static_cast<uint8_t>((s & csMark2) != 0 ? csMark1 : 0);
      s = static_cast<uint8_t>((s & ~kMarks) | m1 | m2);
    }
  }
  Fire(OnChangeCellState);
}

bool TDataTable::IfRowHasCellState(int32_t Row, uint8_t CellState) const {
  return CountMarkedCellsInRow(Row, CellState) > 0;
}

bool TDataTable::IfColHasCellState(int32_t Col, uint8_t CellState) const {
  return CountMarkedCellsInColumn(Col, CellState) > 0;
}

bool TDataTable::IfAnyCellHasCellState(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                       uint8_t CellState) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  uint8_t Any = 0;
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      // The states of the box are ORed and tested once: true when any cell has any bit of
      // CellState.
      Any = static_cast<uint8_t>(Any | State(c, r));
    }
  }
  return (Any & CellState) != 0;
}

int32_t TDataTable::CountMarkedCellsInRow(int32_t Row, uint8_t StateMask) const {
  if (!ValidRow(Row)) {
    return 0;
  }
  int32_t n = 0;
  for (int32_t c = 1; c <= FNrOfCols; ++c) {
    // A cell counts when it has at least one bit of StateMask.
    n += (State(c, Row) & StateMask) != 0 ? 1 : 0;
  }
  return n;
}

int32_t TDataTable::CountMarkedCellsInColumn(int32_t Col, uint8_t StateMask) const {
  if (!ValidCol(Col)) {
    return 0;
  }
  const auto& States = FCState[Ix(Col)];
  return static_cast<int32_t>(
      std::count_if(States.begin(), States.end(), [StateMask](uint8_t s) { return (s & StateMask) != 0; }));
}

int32_t TDataTable::CountStatesOfBox(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                     uint8_t Mask, bool Set) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  int32_t n = 0;
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      // Set chooses whether cells with some mask bit or cells with none are counted.
      n += ((State(c, r) & Mask) != 0) == Set ? 1 : 0;
    }
  }
  return n;
}

int32_t TDataTable::CountEmptyCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  return CountStatesOfBox(LowCol, LowRow, HighCol, HighRow, csEmpty, true);
}

int32_t TDataTable::CountImputedCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  return CountStatesOfBox(LowCol, LowRow, HighCol, HighRow, csImputed, true);
}

int32_t TDataTable::CountValidCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  // Valid: neither "no number" nor empty.
  return CountStatesOfBox(LowCol, LowRow, HighCol, HighRow, static_cast<uint8_t>(csNoNumber | csEmpty), false);
}

int32_t TDataTable::CountNumCells(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  int32_t n = 0;
  for (int32_t c = LowCol; c <= HighCol; ++c) {
    // Columns of other scale types are skipped whole.
    if (!IsNumericScale(FVType[Ix(c)].MScaleType)) {
      continue;
    }
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      n += Valid(State(c, r)) ? 1 : 0;
    }
  }
  return n;
}

int32_t TDataTable::FillMarkedCells(double Value, uint8_t StateMask) {
  FollowMatrix();
  const auto Rows = static_cast<size_t>(FNrOfRows);
  int32_t n = 0;
  {
    // The inner block ends the guard before the table's own OnChange fires.
    TEventGuard Guard(*this, egMatChange);  // the table's own OnChange fires below
    FNumData->WriteCells([&](std::span<double> Cells) {
      for (int32_t c = 1; c <= FNrOfCols; ++c) {
        const auto& States = FCState[Ix(c)];
        double* Col = Cells.data() + Ix(c) * Rows;
        for (size_t r = 0; r < Rows; ++r) {
          if ((States[r] & StateMask) != 0) {
            Col[r] = Value;
            ++n;
          }
        }
      }
    });
  }
  // No event fires when no cell matched.
  if (n > 0) {
    Fire(OnChange);
  }
  return n;
}

bool TDataTable::CopyCellStatesFrom(const TDataTable* ExtTab) {
  if (ExtTab == nullptr || ExtTab->FNrOfCols != FNrOfCols || ExtTab->FNrOfRows != FNrOfRows) {
    return false;
  }
  // A copy from itself would change nothing, yet the event still fires.
  if (ExtTab != this) {
    for (size_t c = 0; c < FCState.size(); ++c) {
      std::copy(ExtTab->FCState[c].begin(), ExtTab->FCState[c].end(), FCState[c].begin());
    }
  }
  Fire(OnChangeCellState);
  return true;
}

// ---------------------------------------------------------------- attributes

void TDataTable::SetRowAttributes(int32_t Attrib) {
  std::fill(FRowAtt.begin(), FRowAtt.end(), Attrib);
  Fire(OnChangeAttrib);
}

void TDataTable::SetRowAttributes(int32_t Attrib, uint32_t Mask) {
  for (auto& a : FRowAtt) {
    // Bits in Mask take Attrib's value and the others keep theirs: a = 0x12, Attrib = 0x0F and
    // Mask = 0x0F give 0x1F.
    a = static_cast<int32_t>((static_cast<uint32_t>(a) & ~Mask) | (static_cast<uint32_t>(Attrib) & Mask));
  }
  Fire(OnChangeAttrib);
}

void TDataTable::SetColAttributes(int32_t Attrib) {
  std::fill(FColAtt.begin(), FColAtt.end(), Attrib);
  Fire(OnChangeAttrib);
}

void TDataTable::SetColAttributes(int32_t Attrib, uint32_t Mask) {
  for (auto& a : FColAtt) {
    a = static_cast<int32_t>((static_cast<uint32_t>(a) & ~Mask) | (static_cast<uint32_t>(Attrib) & Mask));
  }
  Fire(OnChangeAttrib);
}

int32_t TDataTable::MaxRowAttrib(int32_t FirstRow, int32_t LastRow, int32_t& Row) const {
  MakeValidRowRange(FirstRow, LastRow);
  return ExtremeAttrib(FRowAtt, FirstRow, LastRow, Row, [](int32_t a, int32_t b) { return a > b; });
}

int32_t TDataTable::MinRowAttrib(int32_t FirstRow, int32_t LastRow, int32_t& Row) const {
  MakeValidRowRange(FirstRow, LastRow);
  return ExtremeAttrib(FRowAtt, FirstRow, LastRow, Row, [](int32_t a, int32_t b) { return a < b; });
}

int32_t TDataTable::MaxColAttrib(int32_t FirstCol, int32_t LastCol, int32_t& Col) const {
  MakeValidColRange(FirstCol, LastCol);
  return ExtremeAttrib(FColAtt, FirstCol, LastCol, Col, [](int32_t a, int32_t b) { return a > b; });
}

int32_t TDataTable::MinColAttrib(int32_t FirstCol, int32_t LastCol, int32_t& Col) const {
  MakeValidColRange(FirstCol, LastCol);
  return ExtremeAttrib(FColAtt, FirstCol, LastCol, Col, [](int32_t a, int32_t b) { return a < b; });
}

int32_t TDataTable::RowAttribLevels() const { return Levels(FRowAtt); }
int32_t TDataTable::ColAttribLevels() const { return Levels(FColAtt); }
int32_t TDataTable::MaxRowNameLength() const { return MaxLength(FRowName); }
int32_t TDataTable::MaxColNameLength() const { return MaxLength(FColName); }

// ---------------------------------------------------------------- column tests

bool TDataTable::IsConstantColumn(int32_t ColIx) const {
  double v = 0;
  return IsConstantColumn(ColIx, v);
}

bool TDataTable::IsConstantColumn(int32_t ColIx, double& ConstVal) const {
  if (!ValidCol(ColIx)) {
    return false;
  }
  // Row 1 is the reference, so a single-row column is constant; NaN never equals itself, so a NaN
  // in a later row makes the column non-constant.
  ConstVal = Stored(ColIx, 1);
  for (int32_t r = 2; r <= FNrOfRows; ++r) {
    if (Stored(ColIx, r) != ConstVal) {
      return false;
    }
  }
  return true;
}

bool TDataTable::IsConstantRow(int32_t RowIx) const {
  double v = 0;
  return IsConstantRow(RowIx, v);
}

bool TDataTable::IsConstantRow(int32_t RowIx, double& ConstVal) const {
  if (!ValidRow(RowIx)) {
    return false;
  }
  // Same test across a row, with column 1 as the reference.
  ConstVal = Stored(1, RowIx);
  for (int32_t c = 2; c <= FNrOfCols; ++c) {
    if (Stored(c, RowIx) != ConstVal) {
      return false;
    }
  }
  return true;
}

bool TDataTable::CheckDichotomousColumn(int32_t Nc, double& v1, double& v2) const {
  v1 = 0;
  v2 = 0;
  // A single row cannot hold two values.
  if (!ValidCol(Nc) || FNrOfRows <= 1) {
    return false;
  }
  v1 = Stored(Nc, 1);
  v2 = v1;
  // r skips past the run equal to v1; the first different value, if any, becomes v2.
  int32_t r = 2;
  while (r <= FNrOfRows && Stored(Nc, r) == v1) {
    ++r;
  }
  if (r <= FNrOfRows) {
    v2 = Stored(Nc, r);
  }
  bool Two = true;
  // Every later value must be v1 or v2, or Two becomes false.
  for (; r <= FNrOfRows; ++r) {
    const double x = Stored(Nc, r);
    if (x != v1 && x != v2) {
      Two = false;
    }
  }
  // A column with one value throughout is not dichotomous; otherwise the pair is put smallest
  // first, also when a third value made Two false.
  if (v1 == v2) {
    return false;
  }
  if (v2 < v1) {
    std::swap(v1, v2);
  }
  return Two;
}

bool TDataTable::IsDichotomousColumn(int32_t ColIx) const {
  double v1 = 0;
  double v2 = 0;
  return CheckDichotomousColumn(ColIx, v1, v2);
}

// ---------------------------------------------------------------- fingerprints

std::string TDataTable::CRCofNamesAndAttributes() const {
  // Covers the comment, column names and attributes, row names and attributes, scale types and
  // value-type IDs, in that order.
  TCRCLanes L;
  L.FeedText(FComment);
  for (const auto& Name : FColName) {
    L.FeedText(Name);
  }
  for (size_t c = 0; c < FColAtt.size(); ++c) {
    // Only the low byte of each attribute is fed, at position index + 1, so attributes differing
    // only above the low byte give the same text.
    L.Feed(static_cast<uint8_t>(static_cast<uint32_t>(FColAtt[c]) & 0xFFu), c + 1);
  }
  for (const auto& Name : FRowName) {
    L.FeedText(Name);
  }
  for (size_t r = 0; r < FRowAtt.size(); ++r) {
    L.Feed(static_cast<uint8_t>(static_cast<uint32_t>(FRowAtt[r]) & 0xFFu), r + 1);
  }
  for (size_t c = 0; c < FVType.size(); ++c) {
    L.Feed(FVType[c].MScaleType, c + 1);
  }
  for (const auto& VType : FVType) {
    for (const auto& ID : VType.IDs) {
      L.FeedText(ID);
    }
  }
  return L.Text();
}

std::string TDataTable::CRCofCellStates() const {
  TCRCLanes L;
  // Each column's states are fed as one run from position 1.
  for (const auto& Col : FCState) {
    L.FeedRun(Col);
  }
  return L.Text();
}

}  // namespace vexa
