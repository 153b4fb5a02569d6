// The string array against a plain model: a vector of records (cells and
// attribute) in the unsorted order and a vector of shown record numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fundora/Vexa_dstruct.h"
#include "fundora/Vexa_storagelimit.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

/// The order the sorts must give, written here independently: bytes compared
/// with 'A'..'Z' folded to lower case, unsigned; equal so, by raw bytes.
bool FoldedLess(const std::string& a, const std::string& b) {
  // Only 'A'..'Z' are folded (+32 gives the lower-case letter); every other byte, including those
  // above 127, keeps its unsigned value, so "B" and "b" compare equal here.
  const auto Fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : int{c}; };
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int fa = Fold(static_cast<unsigned char>(a[i]));
    const int fb = Fold(static_cast<unsigned char>(b[i]));
    if (fa != fb) return fa < fb;
  }
  // With an equal folded prefix the shorter string comes first, so "ab" sorts before "abc".
  if (a.size() != b.size()) return a.size() < b.size();
  // Ties under folding, such as "Ab" and "ab", are broken by unsigned raw bytes: 'A' (65) is below
  // 'a' (97), so "Ab" comes first.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

// Cells are indexed 0..Cols like the array's columns; Attr is the record's row attribute, which
// moves with the record when rows are reordered.
struct TRecord {
  std::vector<std::string> Cells;
  uint8_t Attr = 0;
};

/// The plain model.
struct TModel {
  std::vector<TRecord> Records;  // unsorted order, [0] is the header row
  std::vector<int> Shown;        // shown row -> record
  std::vector<uint8_t> ColAttr;

  // Every vector includes index 0, so each size is one more than its count; Unsort starts with
  // each shown row showing its own record.
  TModel(int Cols, int Rows) {
    Records.assign(Rows + 1, TRecord{std::vector<std::string>(Cols + 1), 0});
    ColAttr.assign(Cols + 1, 0);
    Unsort();
  }
  int Cols() const { return int(ColAttr.size()) - 1; }
  int Rows() const { return int(Records.size()) - 1; }
  void Unsort() {
    Shown.resize(Records.size());
    for (size_t i = 0; i < Shown.size(); ++i) Shown[i] = int(i);
  }
  // Rewrites Records in shown order and resets Shown to identity, so the unsorted record numbers
  // change while the shown content stays the same.
  void Commit() {
    std::vector<TRecord> R;
    for (int i : Shown) R.push_back(Records[i]);
    Records = R;
    Unsort();
  }
  TRecord& At(int Row) { return Records[Shown[Row]]; }
  // Sizes below 1 are raised to 1. Shrinking rows commits first, so the rows kept are the first r
  // shown rows; growing appends empty records, each shown at its own new position without
  // disturbing the current order.
  void Resize(int c, int r) {
    c = std::max(c, 1);
    r = std::max(r, 1);
    if (r < Rows()) {
      Commit();
      Records.resize(r + 1);
      Shown.resize(r + 1);
    }
    while (Rows() < r) {
      Records.push_back(TRecord{std::vector<std::string>(Cols() + 1), 0});
      Shown.push_back(Rows());
    }
    for (auto& Rec : Records) Rec.Cells.resize(c + 1);
    ColAttr.resize(c + 1, 0);
  }
  // Position Rows+1 appends. Any accepted insert commits the sort first, so the empty record lands
  // at shown row r and the order becomes identity; out-of-range r changes nothing.
  void InsertRow(int r) {
    if (r < 1 || r > Rows() + 1) return;
    Commit();
    Records.insert(Records.begin() + r, TRecord{std::vector<std::string>(Cols() + 1), 0});
    Unsort();
  }
  // Removing the only data row empties it instead, so at least one row remains; out-of-range r is
  // ignored without committing.
  void RemoveRow(int r) {
    if (r < 1 || r > Rows()) return;
    Commit();
    if (Rows() == 1) {
      Records[1] = TRecord{std::vector<std::string>(Cols() + 1), 0};
    } else {
      Records.erase(Records.begin() + r);
    }
    Unsort();
  }
  // Column changes apply to every record, row 0 included, and leave the sort order untouched.
  void InsertColumn(int c) {
    if (c < 1 || c > Cols() + 1) return;
    for (auto& Rec : Records) Rec.Cells.insert(Rec.Cells.begin() + c, "");
    ColAttr.insert(ColAttr.begin() + c, 0);
  }
  // As with rows, the last remaining column is cleared instead of removed, and its attribute is
  // reset to 0.
  void RemoveColumn(int c) {
    if (c < 1 || c > Cols()) return;
    if (Cols() == 1) {
      for (auto& Rec : Records) Rec.Cells[1].clear();
      ColAttr[1] = 0;
      return;
    }
    for (auto& Rec : Records) Rec.Cells.erase(Rec.Cells.begin() + c);
    ColAttr.erase(ColAttr.begin() + c);
  }
  // A primary column outside 0..Cols does nothing; an out-of-range secondary is simply not used.
  // Records 1..Rows are sorted from record order, not from the current shown order, and row 0
  // keeps Shown[0].
  void Sort(int p, int s, bool ap, bool as) {
    if (p < 0 || p > Cols()) return;
    const bool HasSec = s >= 0 && s <= Cols();
    std::vector<int> Recs;
    for (int i = 1; i <= Rows(); ++i) Recs.push_back(i);
    std::stable_sort(Recs.begin(), Recs.end(), [&](int a, int b) {
      const std::string &pa = Records[a].Cells[p], &pb = Records[b].Cells[p];
      // Primary values that differ under FoldedLess decide in ap's direction; equal ones fall to
      // the secondary key in as's direction, and without one they compare equal, so stable_sort
      // keeps them in record order.
      if (FoldedLess(pa, pb) || FoldedLess(pb, pa)) return ap ? FoldedLess(pa, pb) : FoldedLess(pb, pa);
      if (!HasSec) return false;
      const std::string &sa = Records[a].Cells[s], &sb = Records[b].Cells[s];
      return as ? FoldedLess(sa, sb) : FoldedLess(sb, sa);
    });
    std::copy(Recs.begin(), Recs.end(), Shown.begin() + 1);
  }
  // Swaps row r with whichever row shows record n, so Shown stays a permutation: identity 0,1,2,3
  // with r=1, n=3 becomes 0,3,2,1. Row 0 and out-of-range values do nothing.
  void SetSortOrder(int r, int n) {
    if (r < 1 || r > Rows() || n < 1 || n > Rows()) return;
    const auto j = std::find(Shown.begin() + 1, Shown.end(), n) - Shown.begin();
    std::swap(Shown[r], Shown[j]);
  }
};

// A failed ASSERT returns only from this helper, so the caller checks HasFatalFailure itself.
void ExpectSame(const TStringArray& A, TModel& M, const std::string& Step) {
  ASSERT_EQ(A.NrOfColumns(), M.Cols()) << Step;
  ASSERT_EQ(A.NrOfRows(), M.Rows()) << Step;
  // The unsorted numbering may differ after commits; compare what is shown
  // and how the shown rows map to the unsorted order.
  for (int r = 0; r <= M.Rows(); ++r) {
    ASSERT_EQ(A.GetSortOrder(r), M.Shown[r]) << Step << " row " << r;
    ASSERT_EQ(A.GetRowAttrib(r), M.At(r).Attr) << Step << " row " << r;
    for (int c = 0; c <= M.Cols(); ++c) {
      ASSERT_EQ(A.GetString(c, r), M.At(r).Cells[c]) << Step << " cell " << c << "," << r;
    }
  }
  for (int c = 0; c <= M.Cols(); ++c) ASSERT_EQ(A.GetColAttrib(c), M.ColAttr[c]) << Step;
}

// 3000 random operations are applied to both the array and the model, with everything compared
// after each step; the fixed seed makes any failure repeat at the same step.
TEST(TStringArray, RandomOperationsMatchThePlainModel) {
  std::mt19937 Gen(36);
  const std::vector<std::string> Words{"", "a", "B", "b", "ab", "Ab", "\xC3\xA4", "z", "A"};
  TStringArray A(3, 4);
  TModel M(3, 4);
  const auto Pick = [&](int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Gen); };
  for (int Step = 0; Step < 3000; ++Step) {
    const int Op = Pick(0, 11);
    // Indices reach one beyond each end, and -1, so the ignored and appending cases are exercised
    // too.
    const int c = Pick(-1, M.Cols() + 1);
    const int r = Pick(-1, M.Rows() + 1);
    std::string What = std::to_string(Step) + " op " + std::to_string(Op);
    switch (Op) {
      case 0:
      case 1:
      case 2: {  // cells are the most frequent operation
        const std::string& w = Words[Pick(0, int(Words.size()) - 1)];
        A.SetString(c, r, w);
        // The model mirrors only in-range writes; the array must ignore the rest.
        if (c >= 0 && c <= M.Cols() && r >= 0 && r <= M.Rows()) M.At(r).Cells[c] = w;
        break;
      }
      case 3: {
        const auto v = uint8_t(Pick(0, 255));
        A.SetRowAttrib(r, v);
        if (r >= 0 && r <= M.Rows()) M.At(r).Attr = v;
        A.SetColAttrib(c, v);
        if (c >= 0 && c <= M.Cols()) M.ColAttr[c] = v;
        break;
      }
      case 4: A.InsertRow(r); M.InsertRow(r); break;
      case 5: A.RemoveRow(r); M.RemoveRow(r); break;
      case 6: A.InsertColumn(c); M.InsertColumn(c); break;
      case 7: A.RemoveColumn(c); M.RemoveColumn(c); break;
      case 8: {
        const int s = Pick(-1, M.Cols() + 1);
        const bool ap = Pick(0, 1), as = Pick(0, 1);
        A.Sort(c, s, ap, as);
        M.Sort(c, s, ap, as);
        break;
      }
      case 9:
        if (Pick(0, 1)) {
          A.UnSort();
          M.Unsort();
        } else {
          A.CommitSorting();
          M.Commit();
        }
        break;
      case 10: {
        const int n = Pick(-1, M.Rows() + 1);
        A.SetSortOrder(r, n);
        M.SetSortOrder(r, n);
        break;
      }
      case 11: {
        // Zero sizes are drawn so that raising them to one column and one row is covered.
        const int nc = Pick(0, 6), nr = Pick(0, 9);
        A.Resize(nc, nr);
        M.Resize(nc, nr);
        break;
      }
    }
    ExpectSame(A, M, What);
    // Later steps would only repeat the first mismatch, so the loop stops there.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// 10000 random rows are sorted by column 2, then column 1, in both directions; the result is
// checked against an independent stable sort and against a replay of the reported exchanges, and
// row attributes must follow their records.
TEST(TStringArray, TwoKeySortOfManyRowsIsStableAndItsExchangesReplay) {
  std::mt19937 Gen(2026);
  const std::vector<std::string> Pieces{"a", "A", "b", "B", "\xC3\xA4", "\xC3\x84", "z", " ", "1", "\xE2\x82\xAC"};
  const auto Word = [&] {
    std::string w;
    const int n = std::uniform_int_distribution<int>(0, 3)(Gen);
    for (int i = 0; i < n; ++i) w += Pieces[std::uniform_int_distribution<size_t>(0, Pieces.size() - 1)(Gen)];
    return w;
  };
  constexpr int N = 10000;
  TStringArray A(3, N);
  for (int r = 1; r <= N; ++r) {
    for (int c = 0; c <= 3; ++c) A.SetString(c, r, Word());
    A.SetRowAttrib(r, uint8_t(r % 251));
  }
  for (const bool Descending : {false, true}) {
    std::vector<int32_t> Before(N + 1), Replayed;
    for (int r = 0; r <= N; ++r) Before[r] = A.GetSortOrder(r);
    Replayed = Before;
    int Exchanges = 0;
    // Each reported exchange swaps two shown rows in Replayed; a reordering the array did not
    // report would make Replayed differ from GetSortOrder.
    A.OnBeforeSortExchange = [&](TObject* Sender, int32_t r1, int32_t r2) {
      EXPECT_EQ(Sender, &A);
      std::swap(Replayed[r1], Replayed[r2]);
      ++Exchanges;
    };
    A.Sort(2, 1, !Descending, true);

    std::vector<int32_t> Expected(N);
    for (int i = 0; i < N; ++i) Expected[i] = i + 1;
    // Keys are stored by record number, read through the current shown order, so the expected
    // order depends only on record contents.
    std::vector<std::string> Prim(N + 1), Sec(N + 1);
    for (int r = 1; r <= N; ++r) {
      Prim[A.GetSortOrder(r)] = A.GetString(2, r);
      Sec[A.GetSortOrder(r)] = A.GetString(1, r);
    }
    // Expected starts in record order 1..N and ties on both keys keep it, so in the descending
    // pass the array must also break ties by record number, not by the previous ascending order.
    std::stable_sort(Expected.begin(), Expected.end(), [&](int a, int b) {
      if (FoldedLess(Prim[a], Prim[b])) return !Descending;
      if (FoldedLess(Prim[b], Prim[a])) return Descending;
      return FoldedLess(Sec[a], Sec[b]);
    });
    for (int r = 1; r <= N; ++r) {
      ASSERT_EQ(A.GetSortOrder(r), Expected[r - 1]) << r;
      ASSERT_EQ(Replayed[r], Expected[r - 1]) << r;
      // Attributes were set to record number mod 251, so each shown row's attribute identifies its
      // record.
      ASSERT_EQ(A.GetRowAttrib(r), uint8_t(Expected[r - 1] % 251)) << "attribute follows its record";
    }
    // N−1 exchanges suffice for any permutation of N rows; the array must stay below N.
    EXPECT_LT(Exchanges, N);
  }
}

TEST(TStringArray, SetSortOrderExchangesSoTheOrderStaysAPermutation) {
  TStringArray A(1, 3);
  for (int r = 1; r <= 3; ++r) A.SetString(1, r, std::string(1, char('a' + r - 1)));
  A.SetSortOrder(1, 3);  // row 3's record shown at row 1; row 1's goes to row 3
  EXPECT_EQ(A.GetString(1, 1), "c");
  EXPECT_EQ(A.GetString(1, 3), "a");
  A.CommitSorting();  // nothing duplicated, nothing lost
  EXPECT_EQ(A.GetString(1, 1) + A.GetString(1, 2) + A.GetString(1, 3), "cba");
  // Row 0 and record 4 (with only 3 rows) are out of range, so both calls change nothing, and
  // GetSortOrder answers -1 for row 4.
  A.SetSortOrder(0, 1);
  A.SetSortOrder(1, 4);
  EXPECT_EQ(A.GetSortOrder(1), 1);
  EXPECT_EQ(A.GetSortOrder(4), -1);
}

TEST(TStringArray, SortByTheCallersRowComparison) {
  TStringArray A(1, 4);
  const char* Texts[] = {"b", "a", "d", "c"};
  for (int r = 1; r <= 4; ++r) {
    A.SetString(1, r, Texts[r - 1]);
    A.SetRowAttrib(r, r % 2 == 0 ? 0x40 : 0);  // rows 2 and 4 disabled
  }
  A.Sort(1, true);  // a b c d
  // enabled rows first, then by text descending
  A.SortRows([&](int32_t x, int32_t y) {
    const bool ex = (A.GetRowAttrib(x) & 0x40) == 0, ey = (A.GetRowAttrib(y) & 0x40) == 0;
    // Rows with bit 0x40 clear come first; within each group the greater text comes first, so
    // enabled b,d give "db" and disabled a,c give "ca".
    if (ex != ey) return ex;
    return A.GetString(1, y) < A.GetString(1, x);
  });
  std::string Shown;
  for (int r = 1; r <= 4; ++r) Shown += A.GetString(1, r);
  EXPECT_EQ(Shown, "dbca");
}

// With the storage limit at 4096, resizing or assigning beyond it must throw and leave size, sort
// state and cells as they were; the limit is reset to 0 before building Source.
TEST(TStringArray, RefusedAllocationsChangeNothing) {
  TStringArray A(2, 3);
  for (int r = 1; r <= 3; ++r) A.SetString(1, r, std::string(1, char('a' + r - 1)));
  A.Sort(1, false);
  SetStorageLimit(4096);
  EXPECT_THROW_MSG(A.Resize(100, 1000), EVexaDStructError, "TStringArray.Resize: not enough memory");
  // Sizes at the int32 maximum are refused with the same message.
  EXPECT_THROW_MSG(A.Resize(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()),
                   EVexaDStructError, "TStringArray.Resize: not enough memory");
  SetStorageLimit(0);
  TStringArray Source(20, 20);
  SetStorageLimit(4096);
  // Assign reports the failure under Resize's name.
  EXPECT_THROW_MSG(A.Assign(Source), EVexaDStructError, "TStringArray.Resize: not enough memory");
  SetStorageLimit(0);
  EXPECT_EQ(A.NrOfColumns(), 2);
  EXPECT_EQ(A.NrOfRows(), 3);
  EXPECT_TRUE(A.IsSorted());
  // The descending Sort(1, false) from before the failures is still shown.
  EXPECT_EQ(A.GetString(1, 1) + A.GetString(1, 2) + A.GetString(1, 3), "cba");
}

TEST(TStringArray, CellsAreCutWithoutSplittingUtf8AndEventsFireOncePerCall) {
  TStringArray A(1, 1);
  int Changes = 0;
  std::vector<int32_t> Percents;
  A.OnChange = [&](TObject*) { ++Changes; };
  A.OnPercentDone = [&](TObject*, int32_t p) { Percents.push_back(p); };
  // 255 bytes plus a two-byte sequence exceed the cell, so the pair is dropped whole; with 254
  // bytes it fits, and 256 bytes are kept.
  A.SetString(1, 1, std::string(255, 'x') + "\xC3\xA4");
  EXPECT_EQ(A.GetString(1, 1), std::string(255, 'x'));
  A.SetString(1, 1, std::string(254, 'x') + "\xC3\xA4");
  EXPECT_EQ(A.GetString(1, 1).size(), 256u);
  A.Resize(3, 50);
  A.Sort(1, true);
  // A mask of 51 entries covers rows 0..50; removing every data row leaves one empty row.
  A.RemoveRows(std::vector<bool>(51, true));
  // Two SetString calls, Resize, Sort and RemoveRows give one OnChange each; the ignored
  // out-of-range SetString below adds none.
  EXPECT_EQ(Changes, 5);
  EXPECT_EQ(A.NrOfRows(), 1);
  EXPECT_EQ(A.GetString(1, 1), "");
  EXPECT_EQ(Percents.front(), 0);
  EXPECT_EQ(Percents.back(), 100);
  A.SetString(9, 9, "ignored");
  EXPECT_EQ(A.GetString(9, 9), "");
  EXPECT_EQ(Changes, 5);
}

TEST(TStringArray, AssignCopiesCellsAttributesAndOrder) {
  TStringArray A(2, 3), B(1, 1);
  for (int r = 1; r <= 3; ++r) {
    A.SetString(1, r, std::to_string(4 - r));
    A.SetRowAttrib(r, uint8_t(r));
  }
  A.SetAllocRowsBy(10);
  A.Sort(1, true);
  B.Assign(A);
  for (int r = 0; r <= 3; ++r) {
    EXPECT_EQ(B.GetString(1, r), A.GetString(1, r));
    EXPECT_EQ(B.GetSortOrder(r), A.GetSortOrder(r));
    EXPECT_EQ(B.GetRowAttrib(r), A.GetRowAttrib(r));
  }
  // The row allocation step set on the source is copied as well.
  EXPECT_EQ(B.AllocRowsBy(), 10);
  B.UnSort();
  // After unsorting, record 1 holds "3" (set from 4 − r), so Assign copied the records in unsorted
  // order together with the permutation.
  EXPECT_EQ(B.GetString(1, 1), "3");
}

}  // namespace
}  // namespace vexa
