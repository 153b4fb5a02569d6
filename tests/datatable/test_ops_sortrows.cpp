// SortRows without an exchange handler takes a shorter way (the comb sort on
// the keys, then one pass over every line); it must leave exactly the table
// the exchange-by-exchange sort leaves, ties and NaN keys included, and fire
// the same events apart from the exchanges nobody listens to.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "datatable/Vexa_datatable.h"
#include "TableModel.h"

namespace {

using namespace vexa;
using vexa::testing::Capture;

/// Keys with many ties (and NaN), random states, names and attributes.
void FillTies(TDataTable& t, int nc, int nr, uint32_t seed) {
  std::mt19937 gen(seed);
  t.Resize(nc, nr);
  for (int c = 1; c <= nc; ++c) {
    t.SetColName(c, "c" + std::to_string(c));
    for (int r = 1; r <= nr; ++r) {
      const int k = static_cast<int>(gen() % 6);
      t.NumericData()->SetElem(c, r, k == 5 ? NAN : k + 0.5 * c);
      t.SetCellState(c, r, static_cast<uint8_t>(gen() % 256));
    }
  }
  for (int r = 1; r <= nr; ++r) {
    t.SetRowName(r, "row" + std::to_string(r));
    t.SetRowAttrib(r, static_cast<int32_t>(gen() % 1000) - 500);
  }
  t.SetMScaleType(2, stNominal);
}

/// The table's contents with NaN values replaced by a marker, so that
/// equal tables compare equal.
vexa::testing::TTableModel Comparable(const TDataTable& t) {
  auto m = Capture(t);
  for (auto& c : m.Cols)
    for (double& v : c.Values)
      if (std::isnan(v)) v = -1.0e300;
  return m;
}

TEST(DataTableSortRows, WithoutAnExchangeHandlerTheResultIsTheSame) {
  struct TCase {
    int Key;
    bool Ascending;
    int LowCol, LowRow, HighCol, HighRow;
  };
  const TCase cases[] = {
      {1, true, 0, 0, 0, 0},    {1, false, 0, 0, 0, 0},   {3, true, 1, 5, 2, 180}, {4, false, 2, 190, 3, 9},
      {2, true, 4, 1, 4, 200},  {4, true, 0, 17, 0, 18},  {6, true, 0, 0, 0, 0},   {0, true, 0, 0, 0, 0},
      {3, true, 0, 7, 0, 7},
  };
  uint32_t seed = 1;
  for (const TCase& k : cases) {
    for (bool headers : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "key " << k.Key << (k.Ascending ? " asc " : " desc ") << k.LowCol << ","
                                        << k.LowRow << "-" << k.HighCol << "," << k.HighRow << " headers "
                                        << headers);
      TDataTable slow(nullptr), fast(nullptr);
      FillTies(slow, 4, 200, seed);
      FillTies(fast, 4, 200, seed++);
      std::string slowEvents, fastEvents;
      const auto Record = [](TDataTable& t, std::string& text) {
        t.OnChange = [&text](TObject*) { text += 'C'; };
        t.OnChangeNames = [&text](TObject*) { text += 'N'; };
        t.OnChangeAttrib = [&text](TObject*) { text += 'A'; };
        t.OnChangeCellState = [&text](TObject*) { text += 'T'; };
        t.OnChangeSetup = [&text](TObject*) { text += 'U'; };
      };
      Record(slow, slowEvents);
      Record(fast, fastEvents);
      int exchanges = 0;
      slow.OnSortExchange = [&](TObject*, uint8_t, int32_t, int32_t, int32_t, int32_t) { ++exchanges; };
      slow.SortRows(k.Key, k.Ascending, k.LowCol, k.LowRow, k.HighCol, k.HighRow, headers);
      fast.SortRows(k.Key, k.Ascending, k.LowCol, k.LowRow, k.HighCol, k.HighRow, headers);
      EXPECT_EQ(Comparable(fast), Comparable(slow));
      EXPECT_EQ(fastEvents, slowEvents);
      EXPECT_EQ(fast.CRCofCellStates(), slow.CRCofCellStates());
      if (k.Key >= 1 && k.Key <= 4 && std::abs(k.HighRow - k.LowRow) > 10) {
        EXPECT_GT(exchanges, 0);  // the case sorts something
      }
    }
  }
}

TEST(DataTableSortRows, AscendingKeysEndInOrderWithTheirRows) {
  TDataTable t(nullptr);
  FillTies(t, 3, 500, 77);
  for (int r = 1; r <= 500; ++r) t.NumericData()->SetElem(1, r, std::sin(r * 1.7));  // no NaN, no ties
  auto before = Comparable(t);
  t.SortRows(1, true, 0, 0, 0, 0, true);
  auto after = Comparable(t);
  for (int r = 2; r <= 500; ++r) EXPECT_LE(after.Cols[0].Values[r - 2], after.Cols[0].Values[r - 1]);
  // every row still carries its own name, attribute, values and states
  for (int r = 1; r <= 500; ++r) {
    const int from = std::stoi(after.Rows[r - 1].Name.substr(3));
    EXPECT_EQ(after.Rows[r - 1].Attrib, before.Rows[from - 1].Attrib);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(after.Cols[c].Values[r - 1], before.Cols[c].Values[from - 1]);
      EXPECT_EQ(after.Cols[c].States[r - 1], before.Cols[c].States[from - 1]);
    }
  }
}

}  // namespace
