// TKohonen: construction and settings, the training schedule against a plain
// Python replay of the update rule (make_kohonen_reference.py), ApplyIt and
// GetWeight, the rulings on constant sensors, NaN data and memory errors.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "learning/Vexa_kohonen.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_random.h"
#include "support/MatrixCells.h"
#include "support/VexaTestKit.h"

using namespace vexa;

namespace {

// One generated reference case. Data holds the objects row by row; Weights is in the order Data()
// yields for the map. Feedback and Radii list the percent and radius expected at each callback.
struct TKohCase {
  const char* Name;
  int SizeX, SizeY, NrInSens, NrRows, Steps, Neighb;
  double Alpha;
  bool Cyclic;
  std::vector<double> Data;     // row by row
  std::vector<double> Weights;  // storage order of the map
  std::vector<int> Feedback;
  std::vector<int> Radii;
};

const std::vector<TKohCase> kCases = {
#include "kohonen_reference.inc"
};

// Builds a matrix with sensors as columns and objects as rows. Row r, column c reads
// RowByRow[(r-1)·NrInSens + (c-1)]; for example, with 2 sensors, row 3, column 1 reads index 4.
void SetData(TKohonen& Map, int NrInSens, int NrRows, const std::vector<double>& RowByRow) {
  TMatrix M(nullptr);
  M.Resize(NrInSens, NrRows);
  for (int r = 1; r <= NrRows; ++r) {
    for (int c = 1; c <= NrInSens; ++c) {
      M.SetElem(c, r, RowByRow[static_cast<size_t>((r - 1) * NrInSens + (c - 1))]);
    }
  }
  Map.SetDataMat(&M);
}

std::vector<double> WeightsOf(const TKohonen& Map) {
  const auto W = Map.Weights().Data();
  return std::vector<double>(W.begin(), W.end());
}

// Writes the map with a header into a memory stream, rewinds it and reads the whole stream back as
// text, so a map's full state can be compared as a string.
std::string XmlOf(const TKohonen& Map, const std::string& Id = "") {
  TMemoryStream S;
  EXPECT_TRUE(Map.WriteToXMLStream(&S, true, Id));
  S.Seek(0, soBeginning);
  std::string Text(static_cast<size_t>(S.Size()), '\0');
  S.Read(Text.data(), S.Size());
  return Text;
}

// Compares bytes, so NaN equals NaN and -0 differs from 0. This is stricter than ==.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

TEST(Kohonen, NewMapAndSettings) {
  TKohonen Map(nullptr);
  EXPECT_EQ(Map.SizeX(), 1);
  EXPECT_EQ(Map.SizeY(), 1);
  EXPECT_EQ(Map.NrOfInSens(), 1);
  EXPECT_EQ(Map.NrOfTrnObj(), 1);
  EXPECT_EQ(Map.NrOfTrnSteps(), 200);
  EXPECT_EQ(Map.InitialNeighbors(), 2);
  EXPECT_EQ(Map.InitialAlpha(), 1.0);
  EXPECT_EQ(Map.CurrentStep(), 1);
  EXPECT_FALSE(Map.Cyclic());
  EXPECT_EQ(Map.Comment(), "");
  // A new map's single weight is drawn from [-0.1, 0.1).
  const double w = Map.Weights().Elem(1, 1, 1);
  EXPECT_GE(w, -0.1);
  EXPECT_LT(w, 0.1);
  EXPECT_EQ(Map.MeanVec().Elem(1), 0.0);
  EXPECT_EQ(Map.StdDevVec().Elem(1), 1.0);

  // Each zero, negative, non-finite or null value below is ignored. The checks that follow show
  // the earlier settings and the weight unchanged.
  Map.SetSizeX(0);
  Map.SetSizeY(-3);
  Map.SetNumInsens(0);
  Map.SetNrOfTrnSteps(0);
  Map.SetInitialAlpha(std::numeric_limits<double>::quiet_NaN());
  Map.SetInitialAlpha(std::numeric_limits<double>::infinity());
  Map.SetDataMat(nullptr);
  EXPECT_EQ(Map.SizeX(), 1);
  EXPECT_EQ(Map.SizeY(), 1);
  EXPECT_EQ(Map.NrOfInSens(), 1);
  EXPECT_EQ(Map.NrOfTrnSteps(), 200);
  EXPECT_EQ(Map.InitialAlpha(), 1.0);
  EXPECT_EQ(Map.Weights().Elem(1, 1, 1), w);

  // The weights are shaped x columns × y rows × one layer per sensor. The training data gets one
  // column per sensor, and the mean and deviation vectors grow to 4 elements.
  Map.SetSizeX(3);
  Map.SetSizeY(2);
  Map.SetNumInsens(4);
  EXPECT_EQ(Map.Weights().NrOfColumns(), 3);
  EXPECT_EQ(Map.Weights().NrOfRows(), 2);
  EXPECT_EQ(Map.Weights().NrOfLayers(), 4);
  EXPECT_EQ(Map.TrainData().NrOfColumns(), 4);
  EXPECT_EQ(Map.TrainData().NrOfRows(), 1);
  EXPECT_EQ(Map.MeanVec().NrOfElem(), 4);
  EXPECT_EQ(Map.StdDevVec().Elem(4), 1.0);
  for (const double v : Map.Weights().Data()) {
    EXPECT_EQ(v, 0.0);  // a new size is not randomised
  }
}

// Both maps are built from seed 4242, and the seed is set again before Trainit. Both paths then
// see the same random values and must give bit-equal weights.
TEST(Kohonen, ContinueOnNewMapEqualsTrainit) {
  SetRandSeed(4242);
  TKohonen A(nullptr);
  SetRandSeed(4242);
  TKohonen B(nullptr);
  A.SetNrOfTrnSteps(5);
  B.SetNrOfTrnSteps(5);
  A.ContinueTraining();
  SetRandSeed(4242);
  B.Trainit();
  EXPECT_TRUE(SameBits(WeightsOf(A), WeightsOf(B)));
  EXPECT_EQ(A.CurrentStep(), 5);
}

// With N = 2, the radius is round(1 + q²), ties to even. Step 58 gives q = 0.71 and q² = 0.5041,
// which rounds to 2; step 59 gives 0.497025, which rounds to 1.
TEST(Kohonen, ScheduleRadiusAndFeedback) {
  TKohonen Map(nullptr);
  std::vector<int32_t> Percent, Radius;
  Map.OnFeedback = [&](TObject* Sender, int32_t p) {
    EXPECT_EQ(Sender, &Map);
    Percent.push_back(p);
    Radius.push_back(Map.CurrentNeighbors());
  };
  Map.ContinueTraining();
  // 200 steps give one callback for each of steps 1..199.
  ASSERT_EQ(Percent.size(), 199u);
  EXPECT_EQ(Map.CurrentStep(), 200);
  // q = (200 − step)/200; q² ≥ ½ up to step 58
  for (size_t i = 0; i < Radius.size(); ++i) {
    EXPECT_EQ(Radius[i], i + 1 <= 58 ? 2 : 1) << "step " << i + 1;
  }
  // step·100/200 rounded, ties to even
  EXPECT_EQ(Percent[0], 0);
  EXPECT_EQ(Percent[1], 1);
  EXPECT_EQ(Percent[2], 2);
  EXPECT_EQ(Percent[4], 2);
  EXPECT_EQ(Percent[198], 100);
  // past the end: one more pass with alpha 0 and radius 1
  const std::vector<double> Before = WeightsOf(Map);
  Map.ContinueTraining();
  // The extra pass still raises one callback.
  EXPECT_EQ(Percent.size(), 200u);
  EXPECT_EQ(Map.CurrentStep(), 201);
  EXPECT_EQ(Map.CurrentAlpha(), 0.0);
  EXPECT_EQ(Map.CurrentNeighbors(), 1);
  Map.ContinueTraining();
  EXPECT_EQ(Map.CurrentAlpha(), 0.0);  // q is held at 0, alpha does not grow
  EXPECT_TRUE(SameBits(Before, WeightsOf(Map)));
}

// An abort raised in the third callback ends training after that pass.
TEST(Kohonen, AbortInFeedbackStopsAfterThatPass) {
  TKohonen Map(nullptr);
  Map.SetNrOfTrnSteps(10);
  int Calls = 0;
  Map.OnFeedback = [&](TObject*, int32_t) {
    if (++Calls == 3) {
      Map.AbortTraining();
    }
  };
  Map.ContinueTraining();
  EXPECT_EQ(Calls, 3);
  // Training stops at step 4. The next call runs the six remaining callbacks, which brings the
  // total to 9 and the step to 10.
  EXPECT_EQ(Map.CurrentStep(), 4);
  Map.ContinueTraining();  // resumes; the flag was cleared
  EXPECT_EQ(Calls, 9);
  EXPECT_EQ(Map.CurrentStep(), 10);
}

TEST(Kohonen, CyclicFourByFourUsesRadiusOne) {
  // One object, zero weights: the first cell wins; alpha·q² = 0.25 in the
  // single pass. Only the 3 × 3 block around (1, 1), wrapped, learns.
  TKohonen Map(nullptr);
  Map.SetSizeX(4);
  Map.SetSizeY(4);
  SetData(Map, 2, 1, {1.0, -2.0});
  Map.SetCyclic(true);
  Map.SetInitialNeighbors(10);
  // With two steps, the one pass has q = (2-1)/2 = 0.5, so the rate is alpha·q² = 0.25.
  Map.SetNrOfTrnSteps(2);
  Map.ContinueTraining();
  EXPECT_EQ(Map.CurrentNeighbors(), 3);  // round(9·0.25 + 1), then cut to 1 by the grid
  for (int x = 1; x <= 4; ++x) {
    for (int y = 1; y <= 4; ++y) {
      // Wrapping on a 4-cell axis makes the neighbours of 1 the cells 4, 1 and 2. Only cells in
      // column 3 or row 3 stay outside.
      const bool Near = x != 3 && y != 3;
      // 0 + 0.25·(1 - 0) = 0.25, and 0.25·(-2) = -0.5.
      EXPECT_EQ(Map.Weights().Elem(x, y, 1), Near ? 0.25 : 0.0) << x << "," << y;
      EXPECT_EQ(Map.Weights().Elem(x, y, 2), Near ? -0.5 : 0.0) << x << "," << y;
    }
  }
}

// Feedback and radii must match the replay exactly. Weights must agree within the 4 ulps of
// EXPECT_DOUBLE_EQ.
TEST(Kohonen, TrainingMatchesIndependentReplay) {
  for (const TKohCase& C : kCases) {
    SCOPED_TRACE(C.Name);
    TKohonen Map(nullptr);
    Map.SetSizeX(C.SizeX);
    Map.SetSizeY(C.SizeY);
    SetData(Map, C.NrInSens, C.NrRows, C.Data);
    Map.SetNrOfTrnSteps(C.Steps);
    Map.SetInitialNeighbors(C.Neighb);
    Map.SetInitialAlpha(C.Alpha);
    Map.SetCyclic(C.Cyclic);
    std::vector<int> Percent, Radius;
    Map.OnFeedback = [&](TObject*, int32_t p) {
      Percent.push_back(p);
      Radius.push_back(Map.CurrentNeighbors());
    };
    Map.ContinueTraining();
    EXPECT_EQ(Percent, C.Feedback);
    EXPECT_EQ(Radius, C.Radii);
    const std::vector<double> W = WeightsOf(Map);
    ASSERT_EQ(W.size(), C.Weights.size());
    for (size_t i = 0; i < W.size(); ++i) {
      EXPECT_DOUBLE_EQ(W[i], C.Weights[i]) << "weight " << i;
    }
    // ApplyIt of a training row finds the cell nearest to it (brute force here)
    for (int r = 0; r < C.NrRows; ++r) {
      TVector In(nullptr);
      In.Resize(C.NrInSens);
      double Best = std::numeric_limits<double>::infinity();
      int Bx = 0, By = 0;
      for (int x = 1; x <= C.SizeX; ++x) {
        for (int y = 1; y <= C.SizeY; ++y) {
          double d = 0;
          for (int s = 1; s <= C.NrInSens; ++s) {
            const double v = C.Data[static_cast<size_t>(r * C.NrInSens + s - 1)];
            d += (Map.Weights().Elem(x, y, s) - v) * (Map.Weights().Elem(x, y, s) - v);
          }
          // The strict < keeps the first cell in x-then-y order on a tie, so ApplyIt must break
          // ties the same way.
          if (d < Best) {
            Best = d;
            Bx = x;
            By = y;
          }
        }
      }
      for (int s = 1; s <= C.NrInSens; ++s) {
        In.SetElem(s, C.Data[static_cast<size_t>(r * C.NrInSens + s - 1)]);
      }
      int32_t Ix = -1, Iy = -1;
      double Dist = -1;
      Map.ApplyIt(&In, Ix, Iy, Dist);
      EXPECT_EQ(Ix, Bx);
      EXPECT_EQ(Iy, By);
      EXPECT_DOUBLE_EQ(Dist, Best);
    }
  }
}

TEST(Kohonen, StandardizedDataAndWeightsInDataUnits) {
  // Column 1 spreads, column 2 is constant (only centred). Alpha 4 with two
  // steps gives a rate of 1 in the single pass: the 1 × 1 map ends on the
  // last object.
  TKohonen Map(nullptr);
  SetData(Map, 2, 6, {1, 4, 2, 4, 3, 4, 4, 4, 5, 4, 7, 4});
  Map.StandardizeData();
  // The mean is (1+2+3+4+5+7)/6 = 11/3. The squared deviations sum to 210/9, and 210/9 divided by
  // n - 1 = 5 gives 14/3, so the deviation uses divisor n - 1.
  EXPECT_DOUBLE_EQ(Map.MeanVec().Elem(1), 11.0 / 3.0);
  EXPECT_DOUBLE_EQ(Map.MeanVec().Elem(2), 4.0);
  EXPECT_DOUBLE_EQ(Map.StdDevVec().Elem(1), std::sqrt(14.0 / 3.0));
  // A constant column has deviation 0 and is only centred, so its training values become 0.
  EXPECT_EQ(Map.StdDevVec().Elem(2), 0.0);
  for (int r = 1; r <= 6; ++r) {
    EXPECT_EQ(Map.TrainData().Elem(2, r), 0.0);
  }
  Map.SetInitialAlpha(4.0);
  Map.SetNrOfTrnSteps(2);
  Map.ContinueTraining();
  // GetWeight turns weights back into data units. The map learnt the standardised last object,
  // which comes back as 7.
  EXPECT_REL_NEAR(Map.GetWeight(1, 1, 1), 7.0, 8);
  EXPECT_EQ(Map.GetWeight(1, 1, 2), 4.0);
  // A cell or sensor index outside the map reads as 0.
  EXPECT_EQ(Map.GetWeight(2, 1, 1), 0.0);  // outside
  EXPECT_EQ(Map.GetWeight(1, 1, 3), 0.0);

  TVector In(nullptr);
  In.Resize(2);
  In.SetElem(1, 7.0);
  In.SetElem(2, 4.0);
  int32_t Ix = 0, Iy = 0;
  double Dist = 1;
  Map.ApplyIt(&In, Ix, Iy, Dist);
  EXPECT_EQ(Ix, 1);
  EXPECT_EQ(Iy, 1);
  EXPECT_LT(Dist, 1e-28);
}

TEST(Kohonen, ApplyItWithoutComparableCell) {
  TKohonen Map(nullptr);
  Map.SetSizeX(3);
  Map.SetSizeY(2);
  SetData(Map, 2, 3, {0, 0, 1, 1, 2, 0});
  Map.SetNrOfTrnSteps(4);
  Map.ContinueTraining();
  int32_t Ix = 7, Iy = 7;
  double Dist = 0;
  // With no input, and below with a NaN input, no distance compares. ApplyIt then reports cell (0,
  // 0) and the largest double.
  Map.ApplyIt(nullptr, Ix, Iy, Dist);
  EXPECT_EQ(Ix, 0);
  EXPECT_EQ(Iy, 0);
  EXPECT_EQ(Dist, std::numeric_limits<double>::max());

  TVector In(nullptr);
  In.Resize(2);
  In.SetElem(1, std::numeric_limits<double>::quiet_NaN());
  Ix = Iy = 7;
  Map.ApplyIt(&In, Ix, Iy, Dist);
  EXPECT_EQ(Ix, 0);
  EXPECT_EQ(Iy, 0);
  EXPECT_EQ(Dist, std::numeric_limits<double>::max());

  // a short input reads the missing sensors as 0
  TVector Short(nullptr), Padded(nullptr);
  Short.Resize(1);
  Short.SetElem(1, 1.5);
  Padded.Resize(2);
  Padded.SetElem(1, 1.5);
  int32_t Sx = 0, Sy = 0, Px = 0, Py = 0;
  double Sd = 0, Pd = 0;
  Map.ApplyIt(&Short, Sx, Sy, Sd);
  Map.ApplyIt(&Padded, Px, Py, Pd);
  EXPECT_EQ(Sx, Px);
  EXPECT_EQ(Sy, Py);
  EXPECT_EQ(Sd, Pd);
  EXPECT_GE(Sx, 1);
}

// Dirty holds the same three finite rows in the same order, with a NaN row and an Inf row between
// them. Bit-equal weights show that those two rows change nothing.
TEST(Kohonen, RowsWithoutFiniteDistanceAreSkipped) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Inf = std::numeric_limits<double>::infinity();
  auto Train = [](const std::vector<double>& Rows, int N) {
    TKohonen Map(nullptr);
    Map.SetSizeX(3);
    Map.SetSizeY(3);
    SetData(Map, 2, N, Rows);
    Map.SetNrOfTrnSteps(6);
    Map.ContinueTraining();
    return WeightsOf(Map);
  };
  const std::vector<double> Clean = Train({0, 1, 2, -1, 1, 1}, 3);
  const std::vector<double> Dirty = Train({0, 1, NaN, 5, 2, -1, 3, Inf, 1, 1}, 5);
  EXPECT_TRUE(SameBits(Clean, Dirty));
}

// Radii at both int32 extremes and at 0, with and without wrapping, must give a non-negative
// radius and finite weights.
TEST(Kohonen, ExtremeRadiiStayInsideTheGrid) {
  for (const int32_t Neighb : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0}) {
    for (const bool Cyc : {false, true}) {
      TKohonen Map(nullptr);
      Map.SetSizeX(5);
      Map.SetSizeY(1);
      SetData(Map, 1, 2, {1, -1});
      Map.SetInitialNeighbors(Neighb);
      Map.SetCyclic(Cyc);
      Map.SetNrOfTrnSteps(3);
      Map.ContinueTraining();
      EXPECT_GE(Map.CurrentNeighbors(), 0);
      for (const double v : Map.Weights().Data()) {
        EXPECT_TRUE(std::isfinite(v));
      }
    }
  }
}

TEST(Kohonen, MemoryErrorLeavesMapUnchanged) {
  TKohonen Map(nullptr);
  Map.SetSizeX(4);
  SetData(Map, 3, 2, {1, 2, 3, 4, 5, 6});
  const std::string Before = XmlOf(Map);
  const uint64_t Limit = StorageLimit();
  // A 1 MiB storage limit makes each resize too large to fit, and the map must throw without
  // changing.
  SetStorageLimit(1 << 20);
  EXPECT_THROW(Map.SetSizeY(1 << 20), EVexaMatrixError);
  EXPECT_THROW(Map.SetNumInsens(1 << 20), EVexaMatrixError);
  TMatrix Big(nullptr);
  // Big holds 2^17 × 2 doubles, 2 MiB. It is built while the old limit is back, then handed over
  // under the 1 MiB limit.
  SetStorageLimit(Limit);
  Big.Resize(1 << 17, 2);
  SetStorageLimit(1 << 20);
  EXPECT_ANY_THROW(Map.SetDataMat(&Big));
  // The old limit is restored before the checks so that XmlOf itself is not limited.
  SetStorageLimit(Limit);
  EXPECT_EQ(XmlOf(Map), Before);
  EXPECT_EQ(Map.TrainData().NrOfColumns(), 3);
  EXPECT_EQ(Map.NrOfTrnObj(), 2);
}
