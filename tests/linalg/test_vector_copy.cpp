// Vectors: copies from vectors and arrays, and to arrays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "foundation/Vexa_storage.h"
#include "linalg/Vexa_vector.h"
#include "support/VectorValues.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using vexa::testing::SetValues;
using vexa::testing::ValuesOf;

// Each case starts from a fresh five-element zero vector and the source 1, 2, 3. A failing call
// must return its code and leave all five zeros in place.
TEST(VectorCopy, FromAVectorWithItsCodesInCheckOrder) {
  struct Case {
    int32_t Lo, Hi, Dest, Code;
    std::vector<double> After;
  };
  // In this table (0, 0) means the whole source and a reversed pair such as (3, 1) is exchanged.
  // Values that land below element 1 or above element 5 are dropped, so destination −1 puts 1 at
  // −1, 2 at 0 and only 3 at element 1. A destination past the end gives −3 and a source range
  // outside 1..3 gives −2. With both wrong, as in (5, 9, 0), −3 comes back, so the destination is
  // tested first.
  const Case Cases[] = {
      {0, 0, 4, 0, {0, 0, 0, 1, 2}},    // whole source, the rest dropped
      {0, 0, -1, 0, {3, 0, 0, 0, 0}},   // (0, 0): the destination is not tested
      {3, 1, 2, 0, {0, 1, 2, 3, 0}},    // reversed pair
      {1, 2, 6, -3, {0, 0, 0, 0, 0}},
      {5, 9, 0, -3, {0, 0, 0, 0, 0}},   // the destination is checked first
      {1, 4, 1, -2, {0, 0, 0, 0, 0}},
      {0, 2, 1, -2, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : Cases) {
    TVector v(nullptr), Src(nullptr);
    v.Resize(5);
    SetValues(Src, std::vector<double>{1, 2, 3});
    EXPECT_EQ(v.CopyFrom(&Src, c.Lo, c.Hi, c.Dest), c.Code) << c.Lo << " " << c.Hi << " " << c.Dest;
    EXPECT_EQ(ValuesOf(v), c.After) << c.Lo << " " << c.Hi << " " << c.Dest;
  }
  TVector v(nullptr);
  // A null source is reported as −1.
  EXPECT_EQ(v.CopyFrom(static_cast<const TVector*>(nullptr), 0, 0, 1), -1);
}

TEST(VectorCopy, OverlappingSelfCopyReadsTheSourceAsItWas) {
  TIntVector v(nullptr);
  SetValues(v, std::vector<int32_t>{1, 2, 3, 4, 5});
  EXPECT_EQ(v.CopyFrom(&v, 1, 4, 2), 0);  // element by element would give 1 1 1 1 1
  EXPECT_EQ(ValuesOf(v), (std::vector<int32_t>{1, 1, 2, 3, 4}));
  SetValues(v, std::vector<int32_t>{1, 2, 3, 4, 5});
  // Elements 2..5 move down to start at element 1, and the last element keeps its old 5.
  EXPECT_EQ(v.CopyFrom(&v, 2, 5, 1), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<int32_t>{2, 3, 4, 5, 5}));
}

// Array indices are zero-based here: (1, 1, 5) copies Src[1], the value 2, to element 5. The
// checks run as empty source (−1), bad index (−2), bad destination (−3), and each later failure
// overwrites an earlier code.
TEST(VectorCopy, FromAnArrayLaterFailuresWin) {
  struct Case {
    TDoubleArray Src;
    int32_t Lo, Hi, Dest, Code;
    std::vector<double> After;
  };
  const Case Cases[] = {
      {{1, 2, 3}, 0, 0, 4, 0, {0, 0, 0, 1, 2}},
      {{1, 2, 3}, 2, 0, 1, 0, {1, 2, 3, 0, 0}},
      {{1, 2, 3}, 1, 1, 5, 0, {0, 0, 0, 0, 2}},
      {{1, 2, 3}, 0, 3, 1, -2, {0, 0, 0, 0, 0}},
      {{1, 2, 3}, -1, 1, 1, -2, {0, 0, 0, 0, 0}},
      {{1, 2, 3}, 0, 3, 6, -3, {0, 0, 0, 0, 0}},  // both wrong: the later check wins
      {{}, 0, 0, 1, -2, {0, 0, 0, 0, 0}},         // empty (−1), then no valid index (−2)
      {{}, 0, 0, 9, -3, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : Cases) {
    TVector v(nullptr);
    v.Resize(5);
    EXPECT_EQ(v.CopyFrom(c.Src, c.Lo, c.Hi, c.Dest), c.Code) << c.Lo << " " << c.Hi << " " << c.Dest;
    EXPECT_EQ(ValuesOf(v), c.After) << c.Lo << " " << c.Hi << " " << c.Dest;
  }
}

// OnChange is expected to fire once for each element written and once more at the end. It must not
// fire at all when nothing lands inside the vector.
TEST(VectorCopy, From2DArrayRowsAndColumns) {
  const TDouble2DArray A{{1, 2, 3}, {4, 5, 6}};  // two columns of three rows
  struct Case {
    bool Column;
    int32_t Index, First, Last, Dest;
    std::vector<double> After;
    int Changes;
  };
  // A row takes one value from each inner array, so row 1 is 2 and 5, while a column is one inner
  // array, so column 1 is 4, 5, 6. An out-of-range row or column index is clamped: row 9 becomes
  // row 2 and column −3 becomes column 0. The First..Last range is clamped too, and exchanged if
  // reversed.
  const Case Cases[] = {
      {false, 1, 0, 1, 1, {2, 5, 0, 0}, 2 + 1},
      {false, 9, -5, 9, 2, {0, 3, 6, 0}, 2 + 1},  // row and columns clamped
      {false, 0, 1, 0, 3, {0, 0, 1, 4}, 2 + 1},   // reversed columns
      {false, 1, 0, 1, 0, {5, 0, 0, 0}, 1 + 1},   // the part below element 1 is dropped
      {false, 1, 0, 1, -1, {0, 0, 0, 0}, 0},      // wholly below element 1
      {false, 1, 0, 1, 5, {0, 0, 0, 0}, 0},       // beyond the vector
      {true, 1, 0, 2, 2, {0, 4, 5, 6}, 3 + 1},
      {true, -3, 2, 1, 3, {0, 0, 2, 3}, 2 + 1},
      {true, 0, 0, 2, 3, {0, 0, 1, 2}, 2 + 1},    // the third value falls beyond
  };
  for (const Case& c : Cases) {
    TVector v(nullptr);
    v.Resize(4);
    int Changes = 0;
    v.OnChange = [&](TObject*) { ++Changes; };
    if (c.Column) {
      v.CopyFrom2DArrayColumn(A, c.Index, c.First, c.Last, c.Dest);
    } else {
      v.CopyFrom2DArrayRow(A, c.Index, c.First, c.Last, c.Dest);
    }
    EXPECT_EQ(ValuesOf(v), c.After) << c.Column << " " << c.Index << " " << c.Dest;
    EXPECT_EQ(Changes, c.Changes) << c.Column << " " << c.Index << " " << c.Dest;
  }
}

// Each shape is empty, has empty inner arrays, or has inner arrays of unequal length. None is read
// from, and no change event fires.
TEST(VectorCopy, EmptyAndRaggedArraysAreLeftAlone) {
  const TInt2DArray Shapes[] = {{}, {{}}, {{}, {}}, {{1, 2, 3}, {4}}, {{1}, {2, 3}}};
  for (const TInt2DArray& Shape : Shapes) {
    TIntVector v(nullptr);
    SetValues(v, std::vector<int32_t>{7, 7, 7});
    int Changes = 0;
    v.OnChange = [&](TObject*) { ++Changes; };
    v.CopyFrom2DArrayRow(Shape, 1, 0, 2, 1);
    v.CopyFrom2DArrayColumn(Shape, 1, 0, 2, 1);
    EXPECT_EQ(ValuesOf(v), (std::vector<int32_t>{7, 7, 7}));
    EXPECT_EQ(Changes, 0);
    // Writing into these shapes, as a column or as a row, must also leave them as they were.
    TInt2DArray Dest = Shape;
    v.CopyToArray(Dest, 0, 0, 0, 0, true);
    v.CopyToArray(Dest, 0, 0, 0, 0, false);
    EXPECT_EQ(Dest, Shape);
  }
}

// The one-dimensional CopyToArray sets the array's length to the destination index plus the number
// of copied elements. Entries below the destination are kept and any gap is filled with zeros.
TEST(VectorCopy, ToArrays) {
  TVector v(nullptr);
  SetValues(v, std::vector<double>{1, 2, 3, 4, 5});
  TDoubleArray Dest{9, 9, 9, 9, 9, 9, 9};
  v.CopyToArray(Dest, 2, 4, 1);  // length set to 1 + 3, leading entry kept
  EXPECT_EQ(Dest, (TDoubleArray{9, 2, 3, 4}));
  // The reversed pair gives elements 2..4 and the negative destination acts as 0, so the array
  // becomes exactly those three values.
  v.CopyToArray(Dest, 4, 2, -3);
  EXPECT_EQ(Dest, (TDoubleArray{2, 3, 4}));
  // Writing the whole vector at index 5 grows the three-entry array to 10, with indices 3 and 4
  // zero-filled.
  v.CopyToArray(Dest, 0, 0, 5);
  EXPECT_EQ(Dest, (TDoubleArray{2, 3, 4, 0, 0, 1, 2, 3, 4, 5}));

  struct Case {
    int32_t Col, Row;
    bool AsColumn;
    TDouble2DArray After;
  };
  // The 2D destination keeps its 3 × 2 shape. Values that do not fit are dropped, and an
  // out-of-range Col or Row is clamped, so (99, −4) writes into D[2] from index 0.
  const Case Cases[] = {
      {1, 0, true, {{0, 0}, {1, 2}, {0, 0}}},   // down column 1; 3..5 dropped
      {1, 1, false, {{0, 0}, {0, 1}, {0, 2}}},  // along row 1
      {99, -4, true, {{0, 0}, {0, 0}, {1, 2}}},  // clamped into the array
  };
  for (const Case& c : Cases) {
    TDouble2DArray D{{0, 0}, {0, 0}, {0, 0}};
    v.CopyToArray(D, 0, 0, c.Col, c.Row, c.AsColumn);
    EXPECT_EQ(D, c.After) << c.Col << " " << c.Row;
  }
}

TEST(VectorCopy, ConstructionFailureNamesTheMemoryShortage) {
  // A one-byte limit makes construction fail, and the message shows the empty component name.
  // Limit 0 restores the default afterwards.
  SetStorageLimit(1);
  EXPECT_THROW_MSG(TVector(nullptr), EVexaVectorError, "Component \"\": not enough memory on heap");
  SetStorageLimit(0);
}

}  // namespace
}  // namespace vexa
