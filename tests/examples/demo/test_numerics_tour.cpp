// The demo's console tour against figures computed independently: numpy,
// scipy and pyproj from the same data sets (tour_reference.inc, written by
// make_tour_reference.py), and here in long double where the input comes
// from the library's own random generator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "NumericsTour.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_random.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace vexa::demo {
namespace {

#include "tour_reference.inc"

// Checks the demo's console tour against reference constants from the included table, and against
// statistics recomputed here in long double. The suite fixture runs RunNumericsTour once into a
// temporary folder and keeps its printed text and returned figures in static members that every
// test reads. ExpectShown looks for a reference value, formatted with a printf format, inside that
// text. Most figures are compared within relative or absolute tolerances; counts, codes and names
// must match exactly.
std::string Formatted(const char* Format, double Value) {
  char Text[64];
  std::snprintf(Text, sizeof Text, Format, Value);
  return Text;
}

class NumericsTour : public ::testing::Test {
protected:
  // Runs the tour once for the whole suite. The folder is made first because its path is passed to
  // RunNumericsTour, and the returned figures are kept on the heap for later tests.
  static void SetUpTestSuite() {
    Folder = new testing::TempDir;
    Text = new std::string;
    Figures = new TTourFigures(RunNumericsTour(Folder->Path().string(), *Text));
  }
  // Deletes in the reverse order of creation, so the folder goes last.
  static void TearDownTestSuite() {
    delete Figures;
    delete Text;
    delete Folder;
  }
  /// The printed text shows the figure as the reference formats it.
  static void ExpectShown(const char* Format, double Reference) {
    // The search uses the reference value's printed form, not the tour's own figure. A rounding
    // difference in the last printed digit therefore fails here, and the message shows the whole
    // text.
    EXPECT_NE(Text->find(Formatted(Format, Reference)), std::string::npos)
        << Formatted(Format, Reference) << " not in\n"
        << *Text;
  }
  // These are static pointers because SetUpTestSuite is static and gtest builds a fresh fixture
  // for each test. They stay null until the suite starts.
  static testing::TempDir* Folder;
  static std::string* Text;
  static TTourFigures* Figures;
};
testing::TempDir* NumericsTour::Folder = nullptr;
std::string* NumericsTour::Text = nullptr;
TTourFigures* NumericsTour::Figures = nullptr;

TEST_F(NumericsTour, NumberTextVectorMatrixImage) {
  const TTourFigures& F = *Figures;
  EXPECT_EQ(F.PiText, Formatted("%12.5f", 3.14159265358979));
  EXPECT_EQ(F.Rounded125, 500.0);
  EXPECT_TRUE(F.PrimeFound);  // 46337 is prime: no factor up to 215

  // The same 1000 draws, described in long double: mean, sample variance and
  // quartiles at positions (n + 1)·q of the sorted values.
  TVector v(nullptr);
  v.Resize(1000);
  // Seeding before the fill makes the 1000 Gaussian draws reproducible, so they can be described
  // here independently.
  SetRandSeed(42);
  v.FillRandomGauss(10.0, 2.0);
  std::vector<long double> x;
  for (int32_t i = 1; i <= 1000; ++i) x.push_back(v.Elem(i));
  long double Sum = 0, SumSq = 0;
  for (long double a : x) Sum += a;
  const long double Mean = Sum / x.size();
  // This is a second pass over deviations from the mean, rather than SumSq − n·Mean². That avoids
  // cancellation for values near 10 with spread 2.
  for (long double a : x) SumSq += (a - Mean) * (a - Mean);
  std::sort(x.begin(), x.end());
  const auto Quantile = [&](double q) {
    // For n = 1000 and q = 0.25, Pos = 250.25 and Low = 250. The result is x[249] + 0.25·(x[250] −
    // x[249]): a quarter of the way from the 250th to the 251st sorted value. For q = 0.75, Low is
    // 750, so x[Low] stays in range.
    const double Pos = (x.size() + 1) * q;  // 1-based
    const auto Low = static_cast<size_t>(Pos);
    return static_cast<double>(x[Low - 1] + (Pos - Low) * (x[Low] - x[Low - 1]));
  };
  EXPECT_REL_WITHIN(F.VecMean, static_cast<double>(Mean), 1e-13);
  // Dividing by n − 1 = 999 gives the sample variance, not the population one.
  EXPECT_REL_WITHIN(F.VecVariance, static_cast<double>(SumSq / (x.size() - 1)), 1e-12);
  EXPECT_REL_WITHIN(F.VecQ1, Quantile(0.25), 1e-14);
  EXPECT_REL_WITHIN(F.VecMedian, Quantile(0.5), 1e-14);
  EXPECT_REL_WITHIN(F.VecQ3, Quantile(0.75), 1e-14);

  // det [[4 1 2] [1 5 3] [2 3 6]] = 4·21 − 1·0 + 2·(−7) = 70.
  EXPECT_NEAR(F.Determinant, 70.0, 1e-12);
  EXPECT_NEAR(F.TraceOfProduct, 3.0, 1e-12);
  EXPECT_EQ(F.ImageCode, 0);
  EXPECT_TRUE(std::filesystem::exists(Folder->Path() / "vexa_demo.png"));
}

TEST_F(NumericsTour, TrialTableChiSquareAndTTest) {
  const TTourFigures& F = *Figures;
  EXPECT_EQ(F.Patients, kPatients);
  // Two groups, three outcomes, with the margins in the last row and column.
  ASSERT_EQ(F.ContTab.size(), 3u);
  // Total adds up the group row sums, so the grand total in the margin cell can be checked.
  int Total = 0;
  for (size_t g = 0; g < 2; ++g) {
    ASSERT_EQ(F.ContTab[g].size(), 4u);
    int RowSum = 0;
    for (size_t o = 0; o < 3; ++o) {
      EXPECT_EQ(F.ContTab[g][o], kContTab[g][o]) << g << ", " << o;
      RowSum += kContTab[g][o];
    }
    // Column 3 of each group's row must hold that row's sum.
    EXPECT_EQ(F.ContTab[g][3], RowSum);
    Total += RowSum;
  }
  // Row 2 holds the column margins: each outcome's count over both groups.
  for (size_t o = 0; o < 3; ++o) EXPECT_EQ(F.ContTab[2][o], kContTab[0][o] + kContTab[1][o]);
  EXPECT_EQ(F.ContTab[2][3], Total);
  EXPECT_REL_WITHIN(F.Chi2, kChi2, 1e-12);
  EXPECT_REL_WITHIN(F.Chi2P, kChi2P, 1e-9);
  ExpectShown("chi-square = %.3f", kChi2);
  ExpectShown("p = %.4f", kChi2P);

  EXPECT_REL_WITHIN(F.MeanDropDrug, kMeanDropDrug, 1e-13);
  EXPECT_REL_WITHIN(F.MeanDropPlacebo, kMeanDropPlacebo, 1e-13);
  EXPECT_REL_WITHIN(F.TValue, kT, 1e-12);
  EXPECT_REL_WITHIN(F.TP, kTP, 1e-9);
  EXPECT_EQ(F.TDf, kTDf);
  ExpectShown("t = %.3f", kT);
  ExpectShown("p = %.5f", kTP);
}

TEST_F(NumericsTour, BallFitAndPrediction) {
  const TTourFigures& F = *Figures;
  EXPECT_REL_WITHIN(F.Fit[0], kFit0, 1e-11);
  EXPECT_REL_WITHIN(F.Fit[1], kFit1, 1e-11);
  EXPECT_REL_WITHIN(F.Fit[2], kFit2, 1e-11);
  EXPECT_REL_WITHIN(F.FitR2, kFitR2, 1e-13);
  EXPECT_REL_WITHIN(F.Gravity, kGravity, 1e-11);
  EXPECT_EQ(F.PredT, kPredT);
  EXPECT_REL_WITHIN(F.PredHeight, kPredHeight, 1e-12);
  EXPECT_REL_WITHIN(F.PredHalfWidth, kPredHalfWidth, 1e-9);
  ExpectShown("g = %.3f", kGravity);
  ExpectShown("r^2 = %.6f", kFitR2);
  ExpectShown("+- %.4f m", kPredHalfWidth);
}

TEST_F(NumericsTour, HumPeakFromTheFFT) {
  const TTourFigures& F = *Figures;
  EXPECT_EQ(F.PeakLine, kPeakLine);
  EXPECT_REL_WITHIN(F.PeakHz, kPeakHz, 1e-15);
  EXPECT_REL_WITHIN(F.LineSpacingHz, kLineSpacingHz, 1e-15);
  EXPECT_REL_WITHIN(F.PeakPower, kPeakPower, 1e-11);
  ExpectShown("peak at %.2f Hz", kPeakHz);
}

TEST_F(NumericsTour, KMeansFindsTheCloudsAndTheLearnerItsNeighbours) {
  const TTourFigures& F = *Figures;
  // Clusters are numbered by size; both clouds have 40 points, so each
  // cluster is matched to the cloud whose mean is nearer.
  for (int c = 0; c < 2; ++c) {
    // The nearer of the two reference cloud means decides which centre and size this cluster is
    // checked against.
    const bool IsA = std::hypot(F.CentreX[c] - kCloudAX, F.CentreY[c] - kCloudAY) <
                     std::hypot(F.CentreX[c] - kCloudBX, F.CentreY[c] - kCloudBY);
    EXPECT_NEAR(F.CentreX[c], IsA ? kCloudAX : kCloudBX, 1e-12);
    EXPECT_NEAR(F.CentreY[c], IsA ? kCloudAY : kCloudBY, 1e-12);
    EXPECT_EQ(F.ClusterSize[c], IsA ? kCloudASize : kCloudBSize);
  }
  // If both clusters matched the same cloud, their centres would nearly coincide. Requiring a
  // distance above 1 rules that out.
  EXPECT_GT(std::hypot(F.CentreX[0] - F.CentreX[1], F.CentreY[0] - F.CentreY[1]), 1.0);
  EXPECT_REL_WITHIN(F.WithinSS, kWithinSS, 1e-12);
  // Every point of both clouds must end up in the cluster matched to its own cloud.
  EXPECT_EQ(F.PointsInTheirCloud, kCloudASize + kCloudBSize);
  ExpectShown("sum of squares %.4f", kWithinSS);
  EXPECT_NEAR(F.LearnerShareB, kLearnerShareB, 1e-15);
}

TEST_F(NumericsTour, CapitalInUTMAndInTheDatabase) {
  const TTourFigures& F = *Figures;
  EXPECT_EQ(F.Capital, kCapital);
  EXPECT_EQ(F.UTMZone, kUTMZone);
  EXPECT_NEAR(F.East, kEast, 1e-3);
  EXPECT_NEAR(F.North, kNorth, 1e-3);
  ExpectShown("%.3f E", kEast);
  EXPECT_EQ(F.Capitals, kCapitals);
  EXPECT_EQ(F.FoundEntry, kFoundEntry);
  EXPECT_EQ(F.FoundLat, kFoundLat);
  EXPECT_EQ(F.FoundLong, kFoundLong);
  EXPECT_EQ(F.NearestCapital, kNearestCapital);
  EXPECT_REL_WITHIN(F.NearestKm, kNearestKm, 1e-12);
  ExpectShown("%.1f km away", kNearestKm);
  // The database's files are gone again.
  EXPECT_FALSE(std::filesystem::exists(Folder->Path() / "vexa_tour_capitals"));
}

}  // namespace
}  // namespace vexa::demo
