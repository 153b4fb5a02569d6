// Data table: cell state operations, counts, attributes and column tests.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TableModel.h"
#include "datatable/Vexa_datatable.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using testing::TTableEvents;

// NaN and infinity, used by the special-value tests below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Judged by the expected values, ops 0..5 are and, or, xor, and-not, or-not and xnor of the old
// state with the mask. For example, 0xA6 & ~0x63 = 0x84 and ~(0xA6 ^ 0x63) = 0x3A.
TEST(DataTableStates, SetCellStatesByLogicOp) {
  struct Case {
    int32_t op;
    uint8_t want;  // from 0b1010'0110 combined with 0b0110'0011
  };
  for (auto [op, want] : {Case{0, 0x22}, {1, 0xE7}, {2, 0xC5}, {3, 0x84}, {4, 0xBE}, {5, 0x3A}}) {
    TDataTable t(nullptr);
    t.Resize(3, 3);
    t.SetAllCellStates(0xA6);
    TTableEvents ev(t);
    // Only the block of columns 2..3 and rows 2..3 changes, and a single state event is sent.
    t.SetCellStates(2, 2, 3, 3, 0x63, op);
    EXPECT_EQ(t.CellState(2, 2), want) << op;
    EXPECT_EQ(t.CellState(3, 3), want) << op;
    EXPECT_EQ(t.CellState(1, 1), 0xA6) << op;
    EXPECT_EQ(t.CellState(1, 3), 0xA6) << op;
    EXPECT_EQ(ev.Text, "T");
  }
  // An op outside 0..5 changes no state and fires nothing, even over the whole-table range 0, 0,
  // 0, 0.
  for (int32_t bad : {-1, 6, 255}) {
    TDataTable t(nullptr);
    TTableEvents ev(t);
    t.SetCellStates(0, 0, 0, 0, 0xFF, bad);
    EXPECT_EQ(t.CellState(1, 1), 0);
    EXPECT_EQ(ev.Text, "");
  }
}

TEST(DataTableStates, MarkEverythingThenExchangeMarkings) {
  TDataTable t(nullptr);
  t.Resize(3, 4);
  t.SetCellState(2, 2, 128 | 2);
  t.SetCellStates(0, 0, 0, 0, 64, 1);
  for (int32_t c = 1; c <= 3; ++c)
    for (int32_t r = 1; r <= 4; ++r) EXPECT_NE(t.CellState(c, r) & 64, 0);
  EXPECT_EQ(t.CellState(2, 2), 64 | 128 | 2);
  TTableEvents ev(t);
  // ExchangeMarkings swaps bits 64 and 128 in every cell, so a cell holding both keeps its state.
  t.ExchangeMarkings();
  EXPECT_EQ(t.CellState(1, 1), 128);
  EXPECT_EQ(t.CellState(2, 2), 64 | 128 | 2);
  t.SetCellState(2, 2, 128 | 1);
  t.ExchangeMarkings();
  EXPECT_EQ(t.CellState(2, 2), 64 | 1);
  EXPECT_EQ(t.CellState(3, 4), 64);
  // UnmarkAllCells clears both marking bits, and InvertCellStates xors each state with its mask (1
  // ^ 0x0F = 0x0E). Each of the five calls sends one state event.
  t.UnmarkAllCells();
  EXPECT_EQ(t.CellState(2, 2), 1);
  EXPECT_EQ(t.CellState(3, 4), 0);
  t.InvertCellStates(0x0F);
  EXPECT_EQ(t.CellState(2, 2), 0x0E);
  EXPECT_EQ(t.CellState(1, 1), 0x0F);
  EXPECT_EQ(ev.Text, "TTTTT");
}

TEST(DataTableStates, QueriesAndCounts) {
  TDataTable t(nullptr);
  t.Resize(3, 4);
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(3, stRatio);
  t.SetCellState(1, 1, 2);        // empty
  t.SetCellState(2, 2, 32);       // imputed, still valid
  t.SetCellState(2, 3, 1);        // no number
  t.SetCellState(3, 4, 2 | 32);   // empty and imputed
  t.SetCellState(3, 1, 64);       // marked, valid
  // States with bit 2 or bit 1 make a cell invalid, while bit 32 does not. That makes 3 of the 12
  // cells invalid, leaving 9 valid.
  EXPECT_EQ(t.CountEmptyCells(0, 0, 0, 0), 2);
  EXPECT_EQ(t.CountImputedCells(0, 0, 0, 0), 2);
  EXPECT_EQ(t.CountValidCells(0, 0, 0, 0), 12 - 3);
  EXPECT_EQ(t.CountNumCells(0, 0, 0, 0), 8 - 2);  // columns 2 and 3
  // In columns 2..3 and rows 2..3, only (2, 3) is invalid.
  EXPECT_EQ(t.CountValidCells(2, 2, 3, 3), 3);
  EXPECT_EQ(t.CountNumCells(3, 4, 1, 1), 6);      // reversed range swapped; column 1 nominal
  // Bounds beyond the table are clamped, so the whole table is counted.
  EXPECT_EQ(t.CountEmptyCells(-5, -5, 99, 99), 2);
  EXPECT_TRUE(t.IfRowHasCellState(1, 64));
  EXPECT_FALSE(t.IfRowHasCellState(2, 64));
  // A row matches when any bit of the mask is set in one of its cells; here row 2 has 32.
  EXPECT_TRUE(t.IfRowHasCellState(2, 32 | 16));
  // Row 0, row 5 and column 4 lie outside the table: the queries answer false and the counts are
  // 0.
  EXPECT_FALSE(t.IfRowHasCellState(0, 0xFF));
  EXPECT_FALSE(t.IfRowHasCellState(5, 0xFF));
  EXPECT_TRUE(t.IfColHasCellState(2, 1));
  EXPECT_FALSE(t.IfColHasCellState(1, 1));
  EXPECT_FALSE(t.IfColHasCellState(4, 0xFF));
  EXPECT_TRUE(t.IfAnyCellHasCellState(0, 0, 0, 0, 1));
  EXPECT_FALSE(t.IfAnyCellHasCellState(1, 2, 1, 4, 0xFF));
  EXPECT_TRUE(t.IfAnyCellHasCellState(3, 1, 3, 1, 64));
  // Row 1 holds (1, 1) with 2 and (3, 1) with 64, and both fall inside the mask 2 | 64.
  EXPECT_EQ(t.CountMarkedCellsInRow(1, 2 | 64), 2);
  EXPECT_EQ(t.CountMarkedCellsInRow(9, 0xFF), 0);
  EXPECT_EQ(t.CountMarkedCellsInColumn(2, 0xFF), 2);
  EXPECT_EQ(t.CountMarkedCellsInColumn(3, 32), 1);
  EXPECT_EQ(t.CountMarkedCellsInColumn(0, 0xFF), 0);
}

TEST(DataTableStates, FillMarkedCells) {
  TDataTable t(nullptr);
  t.Resize(2, 3);
  t.SetCellState(1, 2, 64);
  t.SetCellState(2, 3, 128 | 2);
  t.SetCellState(2, 1, 4);
  TTableEvents ev(t);
  // FillMarkedCells writes to each cell sharing a bit with the mask (64 or 128 here, not 4) and
  // returns how many cells it wrote. It sends one change event, and only when it wrote at least
  // one cell.
  EXPECT_EQ(t.FillMarkedCells(9.5, 64 | 128), 2);
  EXPECT_EQ(ev.Text, "C");
  EXPECT_EQ(t.Elem(1, 2), 9.5);
  EXPECT_EQ(t.Elem(2, 3), 9.5);
  EXPECT_EQ(t.Elem(2, 1), 0.0);
  EXPECT_EQ(t.Elem(1, 1), 0.0);
  EXPECT_EQ(t.FillMarkedCells(1, 8), 0);
  EXPECT_EQ(ev.Text, "C");
}

TEST(DataTableStates, CopyCellStatesFrom) {
  TDataTable a(nullptr), b(nullptr), c(nullptr);
  a.Resize(2, 2);
  b.Resize(2, 2);
  c.Resize(2, 3);
  a.SetCellState(2, 1, 77);
  TTableEvents ev(b);
  // States are copied only between tables of equal shape.
  EXPECT_TRUE(b.CopyCellStatesFrom(&a));
  EXPECT_EQ(b.CellState(2, 1), 77);
  EXPECT_EQ(ev.Text, "T");
  // Both a 2 × 3 table and a null source return false and leave states and events as they were.
  EXPECT_FALSE(c.CopyCellStatesFrom(&a));
  EXPECT_FALSE(b.CopyCellStatesFrom(nullptr));
  EXPECT_EQ(ev.Text, "T");
}

TEST(DataTableStates, AttributesWithAndWithoutMask) {
  TDataTable t(nullptr);
  t.Resize(3, 4);
  TTableEvents ev(t);
  t.SetRowAttributes(0x0F0F);
  t.SetRowAttrib(2, -1);
  // The mask picks which bits are replaced. Row 1 becomes (0x0F0F & ~0xFF00) | 0x1200 = 0x120F,
  // and row 2's all-ones value becomes 0xFFFF12FF.
  t.SetRowAttributes(0x1234, 0xFF00u);
  EXPECT_EQ(t.RowAttrib(1), 0x120F);
  EXPECT_EQ(t.RowAttrib(2), static_cast<int32_t>(0xFFFF12FFu));
  t.SetColAttributes(7);
  t.SetColAttributes(-1, 0x80000001u);
  // Column 3 goes from 7 to 0x80000007, and each of the five setter calls sends one attribute
  // event.
  EXPECT_EQ(t.ColAttrib(3), static_cast<int32_t>(0x80000007u));
  EXPECT_EQ(ev.Text, "AAAAA");
}

TEST(DataTableStates, ExtremeAttributesAndLevels) {
  TDataTable t(nullptr);
  t.Resize(5, 6);
  const int32_t rowAtt[] = {3, -9, 7, 7, -9, 300};
  for (int32_t r = 1; r <= 6; ++r) t.SetRowAttrib(r, rowAtt[r - 1]);
  const int32_t colAtt[] = {0, 255, 256, 0, -1};
  for (int32_t c = 1; c <= 5; ++c) t.SetColAttrib(c, colAtt[c - 1]);
  int32_t at = 0;
  // The bounds 0, 0 search every row.
  EXPECT_EQ(t.MaxRowAttrib(0, 0, at), 300);
  EXPECT_EQ(at, 6);
  // On a tie the first line wins: rows 3 and 4 both hold 7, and row 3 is reported.
  EXPECT_EQ(t.MaxRowAttrib(1, 5, at), 7);
  EXPECT_EQ(at, 3);
  EXPECT_EQ(t.MinRowAttrib(0, 0, at), -9);
  EXPECT_EQ(at, 2);
  // Reversed bounds are swapped, so rows 3..5 are searched and the −9 in row 5 is found.
  EXPECT_EQ(t.MinRowAttrib(5, 3, at), -9);
  EXPECT_EQ(at, 5);
  EXPECT_EQ(t.MaxColAttrib(0, 0, at), 256);
  EXPECT_EQ(at, 3);
  EXPECT_EQ(t.MinColAttrib(0, 0, at), -1);
  EXPECT_EQ(at, 5);
  EXPECT_EQ(t.MinColAttrib(1, 4, at), 0);
  EXPECT_EQ(at, 1);
  EXPECT_EQ(t.RowAttribLevels(), 2);  // 3 and 7 (−9 and 300 are outside 0..255)
  EXPECT_EQ(t.ColAttribLevels(), 2);  // 0 and 255
  t.SetColName(4, "a longer name");
  t.SetRowName(2, "\xC3\xA4");
  // The default row names from Resize, such as R-1, have three characters and are longer than the
  // two-byte name of row 2.
  EXPECT_EQ(t.MaxColNameLength(), 13);
  EXPECT_EQ(t.MaxRowNameLength(), 3);
}

TEST(DataTableStates, ConstantLines) {
  TDataTable t(nullptr);
  t.Resize(3, 3);
  for (int32_t r = 1; r <= 3; ++r) t.SetElem(1, r, 2.5);
  t.SetElem(2, 1, 1);
  t.SetCellState(1, 2, 2);  // states are ignored
  double v = 0;
  // Only values decide, so the empty state on (1, 2) leaves column 1 constant at 2.5. On failure
  // the out value holds the line's first entry: 1 for column 2 and 2.5 for row 1.
  EXPECT_TRUE(t.IsConstantColumn(1, v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(t.IsConstantColumn(2, v));
  EXPECT_EQ(v, 1.0);
  EXPECT_TRUE(t.IsConstantColumn(3));
  // Column 4 and row 0 lie outside the table and are never constant.
  EXPECT_FALSE(t.IsConstantColumn(4));
  EXPECT_FALSE(t.IsConstantRow(1, v));
  EXPECT_EQ(v, 2.5);
  t.SetElem(2, 3, 2.5);
  t.SetElem(3, 3, 2.5);
  EXPECT_TRUE(t.IsConstantRow(3));
  EXPECT_FALSE(t.IsConstantRow(0));
  // NaN equals nothing; infinities compare as values
  t.SetElem(3, 1, kNaN);
  t.SetElem(3, 2, kNaN);
  EXPECT_FALSE(t.IsConstantColumn(3));
  t.SetElem(3, 1, kInf);
  t.SetElem(3, 2, kInf);
  t.SetElem(3, 3, kInf);
  EXPECT_TRUE(t.IsConstantColumn(3));
}

// A column is dichotomous when it holds exactly two distinct values, returned in ascending order
// (5, 3, 3, 5 gives 3 and 5). On failure the outputs hold the first two distinct values met, or
// the same value twice for a constant column.
TEST(DataTableStates, DichotomousColumns) {
  struct Case {
    std::vector<double> values;
    bool result;
    double v1, v2;
  };
  const std::vector<Case> cases = {
      {{1, 1, 0, 1, 0}, true, 0, 1},
      {{5, 3, 3, 5}, true, 3, 5},
      {{2, 2, 2}, false, 2, 2},
      {{1, 2, 3}, false, 1, 2},
      {{7, 7, 7, 9, 4}, false, 7, 9},
      {{-1e300, 1e300}, true, -1e300, 1e300},
      {{4}, false, 0, 0},
  };
  for (const auto& k : cases) {
    TDataTable t(nullptr);
    t.Resize(2, static_cast<int32_t>(k.values.size()));
    for (size_t r = 0; r < k.values.size(); ++r) t.SetElem(1, static_cast<int32_t>(r + 1), k.values[r]);
    double v1 = -5, v2 = -5;
    EXPECT_EQ(t.CheckDichotomousColumn(1, v1, v2), k.result) << k.values.size();
    EXPECT_EQ(v1, k.v1);
    EXPECT_EQ(v2, k.v2);
    EXPECT_EQ(t.IsDichotomousColumn(1), k.result);
    // A one-row column gives false with both outputs 0. Column 3 lies outside the two columns, so
    // it also resets both outputs to 0.
    EXPECT_FALSE(t.CheckDichotomousColumn(3, v1, v2));
    EXPECT_EQ(v1, 0.0);
    EXPECT_EQ(v2, 0.0);
  }
}

TEST(DataTableStates, SpecialValuesThroughAccessorsAndTests) {
  TDataTable t(nullptr);
  t.Resize(2, 4);
  const double vals[] = {kNaN, kInf, -kInf, 1e300};
  for (int32_t r = 1; r <= 4; ++r) {
    t.SetElem(1, r, vals[r - 1]);
    t.SetElem(2, r, vals[r - 1]);
  }
  t.SetMScaleType(2, stOrdinal);
  t.SetNominalID(2, 0, "zero");
  // ElemNominal shows NaN and the infinities of ordinal column 2 as text and 1e300 as 1000000000,
  // while Elem still returns 1e300.
  EXPECT_EQ(t.ElemNominal(2, 1), "NAN");
  EXPECT_EQ(t.ElemNominal(2, 2), "INF");
  EXPECT_EQ(t.ElemNominal(2, 3), "-INF");
  EXPECT_EQ(t.ElemNominal(2, 4), "1000000000");
  EXPECT_TRUE(std::isnan(t.Elem(2, 1)));
  EXPECT_EQ(t.Elem(2, 4), 1e300);
  double v1 = 0, v2 = 0;
  EXPECT_FALSE(t.CheckDichotomousColumn(1, v1, v2));
  EXPECT_FALSE(t.IsConstantColumn(2));
  // All states are 0, so all 8 cells are valid. CountNumCells counts only the 4 cells of interval
  // column 1, special values included, and none of ordinal column 2.
  EXPECT_EQ(t.CountNumCells(0, 0, 0, 0), 4);
  EXPECT_EQ(t.CountValidCells(0, 0, 0, 0), 8);
  EXPECT_EQ(t.CRCofCellStates().size(), 64u);
  t.SetCellState(1, 1, 64);
  // A marked cell can also be filled with NaN.
  EXPECT_EQ(t.FillMarkedCells(kNaN, 64), 1);
  EXPECT_TRUE(std::isnan(t.Elem(1, 1)));
}

}  // namespace
}  // namespace vexa
