// Data table: construction, element and header accessors, nominal
// identifiers, ranges and text capacities.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TableModel.h"
#include "datatable/Vexa_datatable.h"
#include "foundation/Vexa_storage.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using testing::TTableEvents;

// NaN and the infinities are used to check that values which are not numbers get through rounding
// and nominal texts.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DataTableModel, NewTableIsOneByOne) {
  TDataTable t(nullptr);
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.NrOfRows(), 1);
  // The expected defaults are a single 0 cell, names "C-" and "R-" plus the index, an interval
  // column, zero state and attributes, no identifiers and an empty comment.
  EXPECT_EQ(t.Elem(1, 1), 0.0);
  EXPECT_EQ(t.ColName(1), "C-1");
  EXPECT_EQ(t.RowName(1), "R-1");
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.CellState(1, 1), 0);
  EXPECT_EQ(t.ColAttrib(1), 0);
  EXPECT_EQ(t.RowAttrib(1), 0);
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  EXPECT_EQ(t.Comment(), "");
  EXPECT_FALSE(t.ExtMatAssigned());
  ASSERT_NE(t.NumericData(), nullptr);
  EXPECT_EQ(t.NumericData()->NrOfColumns(), 1);
  EXPECT_EQ(t.NumericData()->NrOfRows(), 1);
}

TEST(DataTableModel, DefaultNamesOfGrownTable) {
  TDataTable t(nullptr);
  t.Resize(12, 3);
  EXPECT_EQ(t.ColName(12), "C-12");
  EXPECT_EQ(t.RowName(3), "R-3");
  EXPECT_EQ(t.MScaleType(12), stInterval);
}

TEST(DataTableModel, ScaleTypeNames) {
  ASSERT_EQ(MScaleTypeNames.size(), 5u);
  EXPECT_STREQ(MScaleTypeNames[stUnknown], "unknown");
  EXPECT_STREQ(MScaleTypeNames[stNominal], "nominal");
  EXPECT_STREQ(MScaleTypeNames[stOrdinal], "ordinal");
  EXPECT_STREQ(MScaleTypeNames[stInterval], "interval");
  EXPECT_STREQ(MScaleTypeNames[stRatio], "ratio");
}

TEST(DataTableModel, ConstructorOutOfMemory) {
  // Room for the 1 × 1 matrix (8 bytes) but not for the state array.
  SetStorageLimit(8);
  EXPECT_THROW_MSG(TDataTable(nullptr), EVexaDataTableError,
                   "Component \"\": failed to initialize (out of memory)");
  // A limit of 0 lifts the storage limit again so later tests can allocate.
  SetStorageLimit(0);
}

// Every setter with an index outside the 2 × 2 table leaves the table as it is and fires no event.
// Every getter gives a neutral value: 0, an empty text, stUnknown, or -1 from AddNominalID.
TEST(DataTableModel, OutOfRangeAccessorsAreIgnored) {
  TDataTable t(nullptr);
  t.Resize(2, 2);
  TTableEvents ev(t);
  // The extreme pair INT32_MAX, INT32_MIN is refused like the small out-of-range indices.
  for (auto [c, r] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 3}, {-5, 2}, {INT32_MAX, INT32_MIN}}) {
    t.SetElem(c, r, 5);
    t.SetElemNominal(c, r, "x");
    t.SetCellState(c, r, 7);
    t.SetIsEmpty(c, r, true);
    t.SetIsImputed(c, r, true);
    EXPECT_EQ(t.Elem(c, r), 0.0);
    EXPECT_EQ(t.ElemNominal(c, r), "");
    EXPECT_EQ(t.CellState(c, r), 0);
    EXPECT_FALSE(t.IsEmpty(c, r));
    EXPECT_FALSE(t.IsImputed(c, r));
    EXPECT_FALSE(t.IsNumber(c, r));
  }
  for (int32_t i : {0, 3, -1}) {
    t.SetColName(i, "x");
    t.SetRowName(i, "x");
    t.SetColAttrib(i, 4);
    t.SetRowAttrib(i, 4);
    t.SetMScaleType(i, stNominal);
    t.SetNominalID(i, 0, "x");
    EXPECT_EQ(t.ColName(i), "");
    EXPECT_EQ(t.RowName(i), "");
    EXPECT_EQ(t.ColAttrib(i), 0);
    EXPECT_EQ(t.RowAttrib(i), 0);
    EXPECT_EQ(t.MScaleType(i), stUnknown);
    EXPECT_EQ(t.NominalID(i, 0), "");
    EXPECT_EQ(t.AddNominalID(i, "x"), -1);
    EXPECT_EQ(t.CountNominalIDs(i), 0);
  }
  // Slots run from 0 to 150, so ordinals -1 and 151 are outside and ignored.
  t.SetNominalID(1, -1, "x");
  t.SetNominalID(1, 151, "x");
  EXPECT_EQ(ev.Text, "");
}

TEST(DataTableModel, SetElemFiresTwiceAndKeepsState) {
  TDataTable t(nullptr);
  t.SetCellState(1, 1, 2);
  TTableEvents ev(t);
  t.SetElem(1, 1, 3.5);
  EXPECT_EQ(t.Elem(1, 1), 3.5);
  EXPECT_EQ(t.CellState(1, 1), 2);
  EXPECT_EQ(ev.Text, "CC");  // the matrix's hook, then the table's own
}

TEST(DataTableModel, ElemRoundsInNominalAndOrdinalColumns) {
  TDataTable t(nullptr);
  t.Resize(4, 1);
  t.SetMScaleType(1, stNominal);
  t.SetMScaleType(2, stOrdinal);
  t.SetMScaleType(3, stInterval);
  t.SetMScaleType(4, stRatio);
  struct Case {
    double stored, nominal;
  };
  // Nominal and ordinal columns round half to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and
  // -0.5 gives -0.0. Interval and ratio columns return the stored value untouched.
  for (auto [stored, rounded] : {Case{2.6, 3}, {2.5, 2}, {3.5, 4}, {-0.5, -0.0}, {-2.5, -2}, {1e300, 1e300}}) {
    for (int32_t c = 1; c <= 4; ++c) t.SetElem(c, 1, stored);
    EXPECT_EQ(t.Elem(1, 1), rounded) << stored;
    EXPECT_EQ(t.Elem(2, 1), rounded) << stored;
    EXPECT_EQ(t.Elem(3, 1), stored);
    EXPECT_EQ(t.Elem(4, 1), stored);
  }
  // NaN and -infinity pass through the rounding unchanged.
  t.SetElem(1, 1, kNaN);
  EXPECT_TRUE(std::isnan(t.Elem(1, 1)));
  t.SetElem(1, 1, -kInf);
  EXPECT_EQ(t.Elem(1, 1), -kInf);
}

TEST(DataTableModel, ElemNominalTexts) {
  TDataTable t(nullptr);
  t.Resize(2, 1);
  EXPECT_EQ(t.AddNominalID(1, "Red"), 0);
  EXPECT_EQ(t.AddNominalID(1, "Green"), 1);
  struct Case {
    double stored;
    const char* text;
  };
  // The stored value is rounded to an ordinal, and a slot with an identifier shows that
  // identifier. Slot 2 has none, so it shows "". Ordinals past 150 show the number instead, as 200
  // and 150.6 (which rounds to 151) do, and -0.4 rounds to slot 0, "Red". The texts for 1e300 and
  // -123456789012 hold only their first ten characters.
  for (auto [stored, text] : {Case{0, "Red"}, {1.4, "Green"}, {0.5, "Red"}, {2, ""}, {200, "200"}, {-3, "-3"},
                              {150.6, "151"}, {-0.4, "Red"}, {kNaN, "NAN"}, {kInf, "INF"}, {-kInf, "-INF"},
                              {1e300, "1000000000"}, {-123456789012.0, "-123456789"}}) {
    t.SetElem(1, 1, stored);
    EXPECT_EQ(t.ElemNominal(1, 1), text) << stored;
  }
  t.SetElem(2, 1, 0);  // an interval column shows no identifier
  EXPECT_EQ(t.ElemNominal(2, 1), "");
}

TEST(DataTableModel, SetElemNominalFindsOrAddsIdentifiers) {
  TDataTable t(nullptr);
  t.Resize(1, 3);
  t.AddNominalID(1, "Red");
  TTableEvents ev(t);
  t.SetElemNominal(1, 1, "RED");  // found ignoring case
  t.SetElemNominal(1, 2, "blue");
  t.SetElemNominal(1, 3, "Blue");
  EXPECT_EQ(ev.Text, "CCC");
  // "RED" matched slot 0. "blue" took the new slot 1, and "Blue" was found in slot 1 ignoring
  // case, so no third slot was made.
  EXPECT_EQ(t.NumericData()->Elem(1, 1), 0.0);
  EXPECT_EQ(t.NumericData()->Elem(1, 2), 1.0);
  EXPECT_EQ(t.NumericData()->Elem(1, 3), 1.0);
  EXPECT_EQ(t.ElemNominal(1, 3), "blue");
  // Assigning by text leaves a nominal column nominal.
  EXPECT_EQ(t.MScaleType(1), stNominal);
}

TEST(DataTableModel, SetElemNominalOnIntervalColumnTakesNewSlots) {
  TDataTable t(nullptr);
  t.Resize(1, 2);
  // In an interval column nothing is looked up, so the same "a" takes slot 0 and then slot 1,
  // which gives a count of 2.
  t.SetElemNominal(1, 1, "a");
  t.SetElemNominal(1, 2, "a");
  EXPECT_EQ(t.MScaleType(1), stInterval);
  EXPECT_EQ(t.NumericData()->Elem(1, 1), 0.0);
  EXPECT_EQ(t.NumericData()->Elem(1, 2), 1.0);
  EXPECT_EQ(t.CountNominalIDs(1), 2);
  EXPECT_EQ(t.NominalID(1, 0), "");  // not shown in an interval column
  t.SetMScaleType(1, stNominal);
  EXPECT_EQ(t.NominalID(1, 0), "a");
  EXPECT_EQ(t.NominalID(1, 1), "a");
}

TEST(DataTableModel, TheHundredFiftySecondIdentifierIsRefused) {
  TDataTable t(nullptr);
  t.Resize(2, 1);
  for (int32_t k = 0; k < 151; ++k) {
    ASSERT_EQ(t.AddNominalID(1, "v" + std::to_string(k)), k);
  }
  // With all 151 slots in use, a new identifier is refused with -1. An existing one, found
  // ignoring case, still gives its ordinal (17 for "V17").
  EXPECT_EQ(t.AddNominalID(1, "one more"), -1);
  EXPECT_EQ(t.AddNominalID(1, "V17"), 17);
  t.SetElemNominal(1, 1, "v150");
  EXPECT_EQ(t.Elem(1, 1), 150.0);
  t.SetName("T");
  // SetName puts "T" into the component name that the error message quotes.
  t.SetElem(1, 1, 3);
  EXPECT_THROW_MSG(t.SetElemNominal(1, 1, "one more"), EVexaDataTableError,
                   "Component \"T\": number of available nominal values exceeded");
  // The failed assignment leaves the cell at its earlier value 3.
  EXPECT_EQ(t.Elem(1, 1), 3.0);
  EXPECT_EQ(t.CountNominalIDs(1), 151);
  // the same through an interval column filled by SetElemNominal
  for (int32_t k = 0; k < 151; ++k) t.SetElemNominal(2, 1, "w");
  EXPECT_THROW_MSG(t.SetElemNominal(2, 1, "w"), EVexaDataTableError,
                   "Component \"T\": number of available nominal values exceeded");
}

TEST(DataTableModel, EmptyIdentifiersChangeNothing) {
  TDataTable t(nullptr);
  t.Resize(1, 2);
  t.AddNominalID(1, "a");
  t.SetElemNominal(1, 1, "a");
  t.SetElem(1, 2, 7);
  TTableEvents ev(t);
  // An empty identifier is neither added nor assigned: there is no event, the cell keeps 7 and the
  // count stays 1.
  EXPECT_EQ(t.AddNominalID(1, ""), -1);
  t.SetElemNominal(1, 2, "");
  EXPECT_EQ(ev.Text, "");
  EXPECT_EQ(t.Elem(1, 2), 7.0);
  EXPECT_EQ(t.CountNominalIDs(1), 1);
  EXPECT_EQ(t.AddNominalID(1, "b"), 1);  // the next identifier gets a slot of its own
  EXPECT_EQ(t.ElemNominal(1, 1), "a");
}

TEST(DataTableModel, AddNominalIdAndLookUp) {
  TDataTable t(nullptr);
  TTableEvents ev(t);
  EXPECT_EQ(t.AddNominalID(1, "Red"), 0);
  EXPECT_EQ(t.MScaleType(1), stNominal);
  // A duplicate found ignoring case gives its ordinal and fires no second event, so only one U is
  // recorded.
  EXPECT_EQ(t.AddNominalID(1, "RED"), 0);
  EXPECT_EQ(ev.Text, "U");  // only the new identifier
  // The third argument turns on case-insensitive matching. An empty text, column 2 (which has no
  // identifiers) and the ratio column all give -1.
  EXPECT_EQ(t.OrdinalOfNominalID(1, "RED", false), -1);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "RED", true), 0);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "Red", false), 0);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "", true), -1);
  EXPECT_EQ(t.OrdinalOfNominalID(2, "Red", true), -1);
  t.SetMScaleType(1, stOrdinal);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "red", true), 0);
  t.SetMScaleType(1, stRatio);
  EXPECT_EQ(t.OrdinalOfNominalID(1, "Red", false), -1);
  // identifiers are cut to 10 bytes before they are looked up
  t.SetMScaleType(1, stNominal);
  // Both texts cut to "LongIdenti", so the second one is found in slot 1 instead of taking slot 2.
  EXPECT_EQ(t.AddNominalID(1, "LongIdentifier1"), 1);
  EXPECT_EQ(t.AddNominalID(1, "LongIdentifier2"), 1);
  EXPECT_EQ(t.NominalID(1, 1), "LongIdenti");
}

TEST(DataTableModel, NominalIdSetterAndClear) {
  TDataTable t(nullptr);
  t.Resize(2, 1);
  TTableEvents ev(t);
  t.SetNominalID(1, 5, "x");  // interval column: nothing stored, still an event
  EXPECT_EQ(t.CountNominalIDs(1), 0);
  t.SetMScaleType(1, stOrdinal);
  t.SetNominalID(1, 5, "x");
  EXPECT_EQ(t.NominalID(1, 5), "x");
  t.SetMScaleType(1, stInterval);
  t.SetNominalID(1, 5, "");  // an empty identifier clears in any column
  t.SetMScaleType(1, stOrdinal);
  EXPECT_EQ(t.NominalID(1, 5), "");
  t.AddNominalID(2, "p");
  t.AddNominalID(2, "q");
  EXPECT_EQ(t.CountNominalIDs(2), 2);
  t.ClearNominalIDs(2);
  EXPECT_EQ(t.CountNominalIDs(2), 0);
  EXPECT_EQ(t.MScaleType(2), stNominal);
  // Nine U events: three from SetNominalID, three from SetMScaleType, two from AddNominalID and
  // one from ClearNominalIDs. The interval-column SetNominalID fires even though it stores
  // nothing.
  EXPECT_EQ(ev.Text, "UUUUUUUUU");
}

TEST(DataTableModel, CategorialVariablesAndLevels) {
  TDataTable t(nullptr);
  t.Resize(5, 1);
  t.SetMScaleType(1, stRatio);
  t.SetMScaleType(2, stNominal);
  t.SetMScaleType(3, stUnknown);
  t.SetMScaleType(4, stOrdinal);
  t.SetMScaleType(5, stInterval);
  // Only the nominal and ordinal columns (2 and 4) are listed.
  EXPECT_EQ(t.ListOfCategorialVars(), (TIntArray{2, 4}));
  // Bounds 0, 0 cover all columns. The reversed pair 4, 2 is read as columns 2 to 4, and -3, 1 is
  // cut down to column 1 alone, whose type is ratio.
  EXPECT_EQ(t.FindHighestMLevel(0, 0), stRatio);
  EXPECT_EQ(t.FindLowestMLevel(0, 0), stUnknown);
  EXPECT_EQ(t.FindHighestMLevel(3, 3), stNominal);  // starts from nominal
  EXPECT_EQ(t.FindLowestMLevel(3, 3), stUnknown);
  EXPECT_EQ(t.FindHighestMLevel(4, 2), stOrdinal);
  EXPECT_EQ(t.FindLowestMLevel(5, 5), stInterval);
  EXPECT_EQ(t.FindLowestMLevel(-3, 1), stRatio);
  // A value outside the five scale types is ignored, so column 1 stays ratio.
  t.SetMScaleType(1, static_cast<TMScaleType>(9));  // not a scale type: ignored
  EXPECT_EQ(t.MScaleType(1), stRatio);
}

TEST(DataTableModel, RangeNormalisation) {
  TDataTable t(nullptr);
  t.Resize(5, 8);
  struct Case {
    int32_t lo, hi, n;  // n: 5 columns or 8 rows
    int32_t wantLo, wantHi, result;
  };
  // Each case is lo, hi, count, expected lo, expected hi, result. 0, 0 becomes the full range with
  // result 0. A swapped pair or a bound cut to the range gives -1. For example, -7, 99 on 8 rows
  // becomes 1, 8 and returns -1.
  for (auto k : {Case{0, 0, 5, 1, 5, 0}, {2, 4, 5, 2, 4, 0}, {4, 2, 5, 2, 4, -1}, {0, 3, 5, 1, 3, -1},
                 {3, 9, 5, 3, 5, -1}, {-7, 99, 8, 1, 8, -1}, {8, 8, 8, 8, 8, 0}, {9, 0, 8, 1, 8, -1}}) {
    int32_t lo = k.lo, hi = k.hi;
    // A count of 5 selects the column range of the 5 × 8 table, and 8 selects its row range.
    const int32_t res = k.n == 5 ? t.MakeValidColRange(lo, hi) : t.MakeValidRowRange(lo, hi);
    EXPECT_EQ(res, k.result) << k.lo << " " << k.hi;
    EXPECT_EQ(lo, k.wantLo);
    EXPECT_EQ(hi, k.wantHi);
  }
}

TEST(DataTableModel, NamesAreCutToFiftyBytes) {
  TDataTable t(nullptr);
  TTableEvents ev(t);
  const std::string sixty(60, 'x');
  t.SetColName(1, sixty);
  EXPECT_EQ(t.ColName(1), std::string(50, 'x'));
  t.SetRowName(1, "abc");
  EXPECT_EQ(t.RowName(1), "abc");
  // A name setter fires N each time, whether the name was cut or not.
  EXPECT_EQ(ev.Text, "NN");
  // 49 ASCII bytes and a two-byte "ä" do not fit: the partial sequence is dropped
  t.SetColName(1, std::string(49, 'a') + "\xC3\xA4" + "b");
  EXPECT_EQ(t.ColName(1), std::string(49, 'a'));
  // a three-byte "€" after 48 bytes: cut before it
  t.SetRowName(1, std::string(48, 'a') + "\xE2\x82\xAC");
  EXPECT_EQ(t.RowName(1), std::string(48, 'a'));
  // exactly 50 bytes with a sequence at the end: kept
  t.SetRowName(1, std::string(48, 'a') + "\xC3\xA4");
  EXPECT_EQ(t.RowName(1), std::string(48, 'a') + "\xC3\xA4");
}

TEST(DataTableModel, CommentLosesControlCharacters) {
  TDataTable t(nullptr);
  TTableEvents ev(t);
  t.SetComment("line 1\r\nline\t2\x7f ok");
  // The CR, LF, tab and DEL characters are removed, and the one change fires a single U.
  EXPECT_EQ(t.Comment(), "line 1line2 ok");
  EXPECT_EQ(ev.Text, "U");
}

TEST(DataTableModel, HeaderSettersFireTheirEvents) {
  TDataTable t(nullptr);
  TTableEvents ev(t);
  t.SetColName(1, "a");
  t.SetRowName(1, "b");
  t.SetColAttrib(1, -4);
  t.SetRowAttrib(1, 9);
  t.SetMScaleType(1, stRatio);
  // Names fire N, attributes fire A and the scale type fires U.
  EXPECT_EQ(ev.Text, "NNAAU");
  EXPECT_EQ(t.ColAttrib(1), -4);
  EXPECT_EQ(t.RowAttrib(1), 9);
}

TEST(DataTableModel, StateViews) {
  TDataTable t(nullptr);
  TTableEvents ev(t);
  t.SetCellState(1, 1, 0);  // unchanged: no event
  EXPECT_EQ(ev.Text, "");
  t.SetIsEmpty(1, 1, true);
  // Marking the cell empty sets state 2. Marking it imputed adds 32, which gives 34. Clearing
  // empty leaves 32, and that cell counts as a number again.
  EXPECT_EQ(t.CellState(1, 1), 2);
  EXPECT_TRUE(t.IsEmpty(1, 1));
  EXPECT_FALSE(t.IsNumber(1, 1));
  t.SetIsImputed(1, 1, true);
  EXPECT_EQ(t.CellState(1, 1), 34);
  EXPECT_TRUE(t.IsImputed(1, 1));
  t.SetIsEmpty(1, 1, false);
  EXPECT_EQ(t.CellState(1, 1), 32);
  EXPECT_TRUE(t.IsNumber(1, 1));
  t.SetIsEmpty(1, 1, false);  // no change of state, OnChange still fires
  // Each call that changes the state fires T and then C. The last call changes nothing and fires
  // only C.
  EXPECT_EQ(ev.Text, "TCTCTCC");
  t.SetCellState(1, 1, 1);
  // State 1 is not a number. The bits 64, 128 and 4 together still count as a number.
  EXPECT_FALSE(t.IsNumber(1, 1));
  t.SetCellState(1, 1, 64 | 128 | 4);
  EXPECT_TRUE(t.IsNumber(1, 1));
}

TEST(DataTableModel, DocumentationExample) {
  TDataTable t(nullptr);
  t.Resize(2, 3);
  t.SetColName(1, "weight");
  t.SetMScaleType(1, stRatio);
  t.SetColName(2, "colour");
  EXPECT_EQ(t.AddNominalID(2, "red"), 0);
  t.SetElem(1, 1, 71.5);
  t.SetElemNominal(2, 1, "green");
  t.SetElemNominal(2, 2, "RED");
  t.SetIsEmpty(1, 3, true);
  EXPECT_EQ(t.ElemNominal(2, 1), "green");
  EXPECT_EQ(t.NumericData()->Elem(2, 1), 1.0);
  EXPECT_EQ(t.NumericData()->Elem(2, 2), 0.0);
  // Bounds of 0 take the whole 2 × 3 table. The count here is 2, which leaves out the emptied cell
  // (1, 3) and the cells of nominal column 2.
  EXPECT_EQ(t.CountNumCells(0, 0, 0, 0), 2);
}

}  // namespace
}  // namespace vexa
