/*
 * Tests the binary-classification evaluator and the free score functions. Objects are loaded
 * through 1-based setters, CalcConfusionMatrix builds a confusion matrix at a threshold, and the
 * scores read that matrix. OptimizeThresholds sorts the data by estimate, builds the ROC curve and
 * its area, and picks thresholds. Expected values come from tables in classif_reference.inc and
 * from small cases traced by hand. Many checks pin the negative status codes returned when the
 * true values are not two-valued, the lengths differ, or a later write has made the matrix stale.
 * The last group tests ExtractClassifPerformance on multi-class tables in matrix and nested-array
 * form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_matrix.h"
#include "statistics/Vexa_statis.h"
#include "support/MatrixCells.h"
#include "support/VexaTestKit.h"

namespace {

#include "classif_reference.inc"

using namespace vexa;
using vexa::testing::SetCells;

// Used as estimates and true values to test how NaN and the infinities are ordered and counted.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Resizes e to True.size() and writes both arrays at 1-based indices. Est must be at least as long
// as True, because Est[i] is read for every i. An empty True asks for size 0, which SetNData
// ignores (see DefaultsAndIndices), so the previous size stays.
void Fill(TCFEvaluator& e, std::span<const double> True, std::span<const double> Est) {
  e.SetNData(static_cast<int32_t>(True.size()));
  for (size_t i = 0; i < True.size(); ++i) {
    e.SetTrueData(static_cast<int32_t>(i + 1), True[i]);
    e.SetEstimData(static_cast<int32_t>(i + 1), Est[i]);
  }
}

/// An evaluator whose confusion matrix at threshold 0.5 has the given counts
/// (positives 1, negatives 0; estimates 1 or 0).
void FillCounts(TCFEvaluator& e, int tp, int fp, int tn, int fn) {
  // Objects are laid out in the order tp, fp, tn, fn. For example, FillCounts(e, 2, 1, 0, 1) gives
  // true values {1, 1, 0, 1} and estimates {1, 1, 1, 0}. Estimates of 1 reach the threshold 0.5
  // and estimates of 0 do not, so each block lands in its own cell.
  std::vector<double> True, Est;
  auto Add = [&](int Count, double t, double x) {
    True.insert(True.end(), static_cast<size_t>(Count), t);
    Est.insert(Est.end(), static_cast<size_t>(Count), x);
  };
  Add(tp, 1, 1);
  Add(fp, 0, 1);
  Add(tn, 0, 0);
  Add(fn, 1, 0);
  Fill(e, True, Est);
}

// Collects what OptimizeThresholds writes: the status, the ROC rows, the best row index, the area,
// and the chosen thresholds for Matthews correlation, accuracy and informedness. The -7 defaults
// let a test see which outputs the call left unwritten.
struct TOptResult {
  int32_t Status;
  TDouble2DArray Roc;
  int32_t Best = -7;
  double AUC = -7, Mcc = -7, Acc = -7, Inf = -7;
};

// Status has no default because this assignment always sets it.
TOptResult Optimize(TCFEvaluator& e) {
  TOptResult r;
  r.Status = e.OptimizeThresholds(r.Roc, r.Best, r.AUC, r.Mcc, r.Acc, r.Inf);
  return r;
}

// ---------------------------------------------------------------- state codes

TEST(CFEvaluator, DefaultsAndIndices) {
  // A new evaluator holds one object whose true and estimated values are both 0. Indices run from
  // 1 to NData. Writes outside that range are dropped, reads outside it give 0, and SetNData
  // ignores sizes below 1.
  TCFEvaluator e(nullptr);
  EXPECT_EQ(e.NData(), 1);
  EXPECT_EQ(e.TrueData(1), 0.0);
  EXPECT_EQ(e.EstimData(1), 0.0);
  e.SetTrueData(2, 5.0);   // ignored
  e.SetEstimData(0, 5.0);  // ignored
  EXPECT_EQ(e.TrueData(2), 0.0);
  EXPECT_EQ(e.EstimData(0), 0.0);
  e.SetNData(0);
  e.SetNData(-3);
  EXPECT_EQ(e.NData(), 1);
  e.SetNData(3);
  EXPECT_EQ(e.NData(), 3);
  e.SetTrueData(3, 2.5);
  e.SetEstimData(3, -1.5);
  EXPECT_EQ(e.TrueData(3), 2.5);
  EXPECT_EQ(e.EstimData(3), -1.5);
  // Shrinking to 2 puts index 3 out of range, so reading it gives 0 again.
  e.SetNData(2);
  EXPECT_EQ(e.TrueData(3), 0.0);
}

TEST(CFEvaluator, NotReadyCodes) {
  // Codes of every score: not dichotomous, not sorted.
  struct TCase {
    const char* Name;
    double (TCFEvaluator::*Score)() const;
    double NotDicho, NotSorted;
  };
  // Informedness and MatthewsCorr use codes of their own: informedness gives -3 and -2, Matthews
  // gives -2 and -3, while every other score gives -2 and -1.
  const TCase Cases[] = {
      {"TpRate", &TCFEvaluator::TpRate, -2, -1},         {"TnRate", &TCFEvaluator::TnRate, -2, -1},
      {"FpRate", &TCFEvaluator::FpRate, -2, -1},         {"FnRate", &TCFEvaluator::FnRate, -2, -1},
      {"Precision", &TCFEvaluator::Precision, -2, -1},   {"NegPredVal", &TCFEvaluator::NegPredVal, -2, -1},
      {"ThreatScore", &TCFEvaluator::ThreatScore, -2, -1}, {"F1Score", &TCFEvaluator::F1Score, -2, -1},
      {"Accuracy", &TCFEvaluator::Accuracy, -2, -1},     {"Informedness", &TCFEvaluator::Informedness, -3, -2},
      {"MatthewsCorr", &TCFEvaluator::MatthewsCorr, -2, -3}, {"UncertCoeff", &TCFEvaluator::UncertCoeff, -2, -1},
  };
  TCFEvaluator Fresh(nullptr);  // one object: not dichotomous
  TCFEvaluator Zeros(nullptr);
  // Zeros has three objects but only one class, so it fails the two-value check just like Fresh.
  const double ZT[] = {0, 0, 0}, ZE[] = {0.1, 0.2, 0.3};
  Fill(Zeros, ZT, ZE);
  TCFEvaluator Unsorted(nullptr);
  // Unsorted is two-valued, but CalcConfusionMatrix has not been called yet, which gives the
  // second code.
  const double UT[] = {0, 1, 1}, UE[] = {0.1, 0.2, 0.3};
  Fill(Unsorted, UT, UE);
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ((Fresh.*c.Score)(), c.NotDicho);
    EXPECT_EQ((Zeros.*c.Score)(), c.NotDicho);
    EXPECT_EQ((Unsorted.*c.Score)(), c.NotSorted);
  }
  int32_t tp = 9, fp = 9, tn = 9, fn = 9;
  double t = 9;
  // The matrix calls return -2 for Zeros, but OptimizeThresholds reports the same state as -1.
  EXPECT_EQ(Zeros.CalcConfusionMatrix(0.5), -2);
  EXPECT_EQ(Zeros.GetConfMatValues(tp, fp, tn, fn, t), -2);
  EXPECT_EQ(Optimize(Zeros).Status, -1);
  EXPECT_EQ(Unsorted.GetConfMatValues(tp, fp, tn, fn, t), -1);
  // A failing GetConfMatValues leaves its outputs as they were.
  EXPECT_EQ(tp, 9);
  // Writing an estimate makes the matrix stale again.
  EXPECT_EQ(Unsorted.CalcConfusionMatrix(0.15), 0);
  // At 0.15 the objects with estimates 0.2 and 0.3 are predicted positive and both have true value
  // 1, so tp = 2, fn = 0 and TpRate is 1.
  EXPECT_EQ(Unsorted.TpRate(), 1.0);
  Unsorted.SetEstimData(1, 0.9);
  EXPECT_EQ(Unsorted.TpRate(), -1.0);
}

TEST(CFEvaluator, DichotomyFollowsTheTrueValues) {
  TCFEvaluator e(nullptr);
  double v1 = 7, v2 = 7;
  // With one object the check fails and both outputs are set to 0.
  EXPECT_FALSE(e.GetActualDichoValues(v1, v2));
  EXPECT_EQ(v1, 0.0);
  EXPECT_EQ(v2, 0.0);
  const double T[] = {3, -1, 3, 3}, E[] = {0, 0, 0, 0};
  Fill(e, T, E);
  // The smaller value comes back first: v1 = -1, v2 = 3.
  EXPECT_TRUE(e.GetActualDichoValues(v1, v2));
  EXPECT_EQ(v1, -1.0);
  EXPECT_EQ(v2, 3.0);
  EXPECT_EQ(e.DichoV1(), -1.0);
  EXPECT_EQ(e.DichoV2(), 3.0);
  e.SetTrueData(2, 5);  // {3, 5, 3, 3}
  // DichoV1 and DichoV2 follow the current true values, not the ones seen at the last check.
  EXPECT_EQ(e.DichoV1(), 3.0);
  EXPECT_EQ(e.DichoV2(), 5.0);
  e.SetTrueData(1, 4);  // three values
  EXPECT_FALSE(e.GetActualDichoValues(v1, v2));
  EXPECT_EQ(e.CalcConfusionMatrix(0), -2);
  // The data become {3, 5, 3, NaN}: only two numeric values remain, yet the NaN still makes the
  // check fail.
  e.SetTrueData(4, kNaN);
  e.SetTrueData(1, 3);
  EXPECT_FALSE(e.GetActualDichoValues(v1, v2));
}

TEST(CFEvaluator, CopyFromMatrix) {
  TMatrix m(nullptr);
  SetCells(m, {{1, 0, 0, 1, 1}, {0.9, 0.2, 0.4, 0.6, 0.8}, {2, 2, 2, 2, 2}});
  TCFEvaluator e(nullptr);
  // A null matrix or an index outside 1..3 gives -1 and leaves the data as they were, so NData
  // stays 1.
  EXPECT_EQ(e.CopyTrueFromMatrix(1, nullptr), -1);
  EXPECT_EQ(e.CopyEstFromMatrix(1, nullptr), -1);
  EXPECT_EQ(e.CopyTrueFromMatrix(0, &m), -1);
  EXPECT_EQ(e.CopyTrueFromMatrix(4, &m), -1);
  EXPECT_EQ(e.CopyEstFromMatrix(4, &m), -1);
  EXPECT_EQ(e.NData(), 1);
  // Index 3 is the all-2 list, so the copy returns -2 for a single class. It still replaces the
  // true values, after which NData reports -1 because five true values meet one estimate.
  EXPECT_EQ(e.CopyTrueFromMatrix(3, &m), -2);
  EXPECT_EQ(e.NData(), -1);  // 5 true values, 1 estimate
  EXPECT_EQ(e.SortEstimated(), -1);
  EXPECT_EQ(e.CopyTrueFromMatrix(1, &m), 0);
  // While the lengths differ, CalcConfusionMatrix gives -1 and OptimizeThresholds gives -3.
  EXPECT_EQ(e.CalcConfusionMatrix(0.5), -1);
  EXPECT_EQ(Optimize(e).Status, -3);
  EXPECT_EQ(e.CopyEstFromMatrix(2, &m), 0);
  EXPECT_EQ(e.NData(), 5);
  EXPECT_EQ(e.CalcConfusionMatrix(0.5), 0);
  int32_t tp, fp, tn, fn;
  double t;
  EXPECT_EQ(e.GetConfMatValues(tp, fp, tn, fn, t), 0);
  // At 0.5 the estimates 0.9, 0.6 and 0.8 belong to true 1 and the estimates 0.2 and 0.4 to true
  // 0, hence tp 3 and tn 2.
  EXPECT_EQ(tp, 3);
  EXPECT_EQ(fp, 0);
  EXPECT_EQ(tn, 2);
  EXPECT_EQ(fn, 0);
  EXPECT_EQ(t, 0.5);
  // A new estimate column makes the matrix stale.
  EXPECT_EQ(e.CopyEstFromMatrix(2, &m), 0);
  EXPECT_EQ(e.Accuracy(), -1.0);
}

TEST(CFEvaluator, ThresholdEqualToAnEstimateCountsPositive) {
  TCFEvaluator e(nullptr);
  const double T[] = {1, 0, 1, 0}, E[] = {0.3, 0.3, 0.7, 0.1};
  Fill(e, T, E);
  int32_t tp, fp, tn, fn;
  double t;
  // At 0.3 both estimates of 0.3 count positive. The one with true 1 adds to tp and the one with
  // true 0 adds to fp, giving tp 2, fp 1, tn 1 (the 0.1) and fn 0.
  ASSERT_EQ(e.CalcConfusionMatrix(0.3), 0);
  ASSERT_EQ(e.GetConfMatValues(tp, fp, tn, fn, t), 0);
  EXPECT_EQ(tp, 2);
  EXPECT_EQ(fp, 1);
  EXPECT_EQ(tn, 1);
  EXPECT_EQ(fn, 0);
  EXPECT_EQ(e.Threshold(), 0.3);
  // One step above 0.3, only the 0.7 stays positive, so tp drops to 1 and fp to 0.
  ASSERT_EQ(e.CalcConfusionMatrix(std::nextafter(0.3, 1.0)), 0);
  ASSERT_EQ(e.GetConfMatValues(tp, fp, tn, fn, t), 0);
  EXPECT_EQ(tp, 1);
  EXPECT_EQ(fp, 0);
}

// ---------------------------------------------------------------- scores

TEST(CFScores, FreeFunctionsAgainstExactValues) {
  // Each reference row gives the four counts and the exact scores. EXPECT_REL_NEAR's last argument
  // is the test kit's tolerance, wider for Matthews correlation than for accuracy and F1, while
  // informedness uses an absolute bound.
  for (const TScoreRef& r : kScoreRef) {
    SCOPED_TRACE(::testing::Message() << r.tp << " " << r.fp << " " << r.tn << " " << r.fn);
    EXPECT_REL_NEAR(CFAccuracy(r.tp, r.fp, r.tn, r.fn), r.Accuracy, 4);
    EXPECT_REL_NEAR(CFF1Score(r.tp, r.fp, r.tn, r.fn), r.F1, 4);
    EXPECT_REL_NEAR(CFMatthewsCorr(r.tp, r.fp, r.tn, r.fn), r.MCC, 8);
    EXPECT_NEAR(CFInformedness(r.tp, r.fp, r.tn, r.fn), r.Informedness, 4e-16);
  }
  // Negative counts (not a confusion matrix): no NaN.
  EXPECT_EQ(CFMatthewsCorr(-1, 0, 3, 4), 0.0);  // a negative product under the root
  EXPECT_EQ(CFAccuracy(-1, -1, -1, -1), 0.0);
  EXPECT_EQ(CFF1Score(-1, 0, 0, 1), 0.0);
}

TEST(CFScores, EvaluatorScoresAgainstExactValues) {
  for (const TScoreRef& r : kScoreRef) {
    // The evaluator needs both classes and holds every object.
    if (r.tp + r.fn == 0 || r.fp + r.tn == 0 || int64_t{r.tp} + r.fp + r.tn + r.fn > 1000000) continue;
    SCOPED_TRACE(::testing::Message() << r.tp << " " << r.fp << " " << r.tn << " " << r.fn);
    TCFEvaluator e(nullptr);
    // Each row becomes tp + fp + tn + fn objects, so the same counts reappear at 0.5 and every
    // evaluator score can be compared with the table.
    FillCounts(e, r.tp, r.fp, r.tn, r.fn);
    ASSERT_EQ(e.CalcConfusionMatrix(0.5), 0);
    EXPECT_REL_NEAR(e.TpRate(), r.TpRate, 4);
    EXPECT_REL_NEAR(e.TnRate(), r.TnRate, 4);
    EXPECT_REL_NEAR(e.FpRate(), r.FpRate, 4);
    EXPECT_REL_NEAR(e.FnRate(), r.FnRate, 4);
    EXPECT_REL_NEAR(e.Precision(), r.Precision, 4);
    EXPECT_REL_NEAR(e.NegPredVal(), r.NegPredVal, 4);
    EXPECT_REL_NEAR(e.ThreatScore(), r.ThreatScore, 4);
    EXPECT_REL_NEAR(e.F1Score(), r.F1, 4);
    EXPECT_REL_NEAR(e.Accuracy(), r.Accuracy, 4);
    EXPECT_NEAR(e.Informedness(), r.Informedness, 4e-16);
    EXPECT_REL_NEAR(e.MatthewsCorr(), r.MCC, 8);
    EXPECT_NEAR(e.UncertCoeff(), r.Uncert, 1e-13);
  }
}

// ---------------------------------------------------------------- sorting

TEST(CFEvaluator, SortEstimatedFallingWithNaNLast) {
  // True values 1 to 11 tag the objects, so after sorting they show which estimate went where.
  const double T[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const double E[] = {0.5, kNaN, -kInf, 2.0, 0.5, kInf, kNaN, -3.0, 2.0, 0.0, 7.5};
  TCFEvaluator e(nullptr);
  Fill(e, T, E);
  EXPECT_EQ(e.SortEstimated(), 0);
  std::vector<std::pair<double, double>> Got;
  for (int32_t i = 1; i <= 11; ++i) Got.emplace_back(e.EstimData(i), e.TrueData(i));
  // Falling estimates, NaN last; every pair kept.
  for (size_t i = 0; i + 1 < 9; ++i) EXPECT_GE(Got[i].first, Got[i + 1].first);
  EXPECT_EQ(Got[0].first, kInf);
  EXPECT_EQ(Got[8].first, -kInf);
  EXPECT_TRUE(std::isnan(Got[9].first));
  EXPECT_TRUE(std::isnan(Got[10].first));
  std::vector<double> Ids;
  for (auto& [x, id] : Got) {
    Ids.push_back(id);
    // NaN estimates are skipped because NaN never compares equal to itself.
    if (!std::isnan(x)) {
      EXPECT_EQ(x, E[static_cast<size_t>(id) - 1]);
    }
  }
  // Sorting the tags and matching them to 1..11 shows that no object was lost or duplicated.
  std::sort(Ids.begin(), Ids.end());
  EXPECT_EQ(Ids, std::vector<double>(std::begin(T), std::end(T)));
  // Objects 2 and 7 are the two with NaN estimates.
  EXPECT_TRUE(Got[9].second == 2 || Got[9].second == 7);
}

TEST(CFEvaluator, SortEstimatedLargeAgainstStdSort) {
  // Many ties and a long array: the comb sort ends in the order std::sort gives.
  std::vector<double> T, E;
  // A fixed linear congruential generator makes the data repeatable. (s >> 16) % 97 gives only 97
  // possible values, so 5000 objects contain many ties.
  uint32_t s = 12345;
  for (int i = 0; i < 5000; ++i) {
    s = s * 1103515245u + 12345u;
    E.push_back(static_cast<double>((s >> 16) % 97) / 7.0);
    // The true value stores each object's original index.
    T.push_back(i);
  }
  TCFEvaluator e(nullptr);
  Fill(e, T, E);
  ASSERT_EQ(e.SortEstimated(), 0);
  std::vector<double> Ref = E;
  std::sort(Ref.begin(), Ref.end(), std::greater<>());
  for (int32_t i = 1; i <= 5000; ++i) {
    ASSERT_EQ(e.EstimData(i), Ref[static_cast<size_t>(i - 1)]);
    // Ties hold equal values, so element-wise equality with a descending std::sort is exact. The
    // second check uses the stored index to confirm that each estimate kept its partner.
    ASSERT_EQ(E[static_cast<size_t>(e.TrueData(i))], e.EstimData(i));
  }
}

// ---------------------------------------------------------------- ROC

struct TRocSet {
  // One reference case from classif_reference.inc: the data, the expected ROC rows, the best row
  // and the area, followed by the values checked after optimizing.
  const char* Name;
  std::span<const double> True, Est;
  std::span<const TRocPoint> Roc;
  int Best;
  double AUC;
  // Three thresholds, in the order MCC, accuracy, informedness, as compared in ExpectRocMatches.
  const double* Thresh;
  // Threshold and tp, fp, tn, fn of the confusion matrix that OptimizeThresholds leaves in the
  // evaluator.
  double LastThresh;
  const int* LastCounts;
};

// Runs one reference case, optionally with the object order reversed; the results must be the same
// either way.
void ExpectRocMatches(const TRocSet& s, bool Reversed) {
  SCOPED_TRACE(::testing::Message() << s.Name << (Reversed ? " reversed" : ""));
  std::vector<double> T(s.True.begin(), s.True.end()), E(s.Est.begin(), s.Est.end());
  if (Reversed) {
    std::reverse(T.begin(), T.end());
    std::reverse(E.begin(), E.end());
  }
  TCFEvaluator e(nullptr);
  Fill(e, T, E);
  const TOptResult r = Optimize(e);
  ASSERT_EQ(r.Status, 0);
  ASSERT_EQ(r.Roc.size(), s.Roc.size());
  for (size_t i = 0; i < s.Roc.size(); ++i) {
    SCOPED_TRACE(i);
    // Each ROC row holds the false-positive rate, the true-positive rate and the estimate at that
    // point.
    ASSERT_EQ(r.Roc[i].size(), 3u);
    EXPECT_REL_NEAR(r.Roc[i][0], s.Roc[i].Fp, 2);
    EXPECT_REL_NEAR(r.Roc[i][1], s.Roc[i].Tp, 2);
    EXPECT_EQ(r.Roc[i][2], s.Roc[i].Est);
  }
  EXPECT_EQ(r.Best, s.Best);
  EXPECT_REL_NEAR(r.AUC, s.AUC, 16);
  EXPECT_DOUBLE_EQ(r.Mcc, s.Thresh[0]);
  EXPECT_DOUBLE_EQ(r.Acc, s.Thresh[1]);
  EXPECT_DOUBLE_EQ(r.Inf, s.Thresh[2]);
  int32_t tp, fp, tn, fn;
  double t;
  // After optimizing, the evaluator keeps a ready confusion matrix, which the last checks read.
  ASSERT_EQ(e.GetConfMatValues(tp, fp, tn, fn, t), 0);
  EXPECT_EQ(t, s.LastThresh);
  EXPECT_EQ(tp, s.LastCounts[0]);
  EXPECT_EQ(fp, s.LastCounts[1]);
  EXPECT_EQ(tn, s.LastCounts[2]);
  EXPECT_EQ(fn, s.LastCounts[3]);
}

TEST(CFEvaluator, RocAucAndThresholdsAgainstTheDefinition) {
  const TRocSet Sets[] = {
      {"no ties", kNoTiesTrue, kNoTiesEst, kNoTiesRoc, kNoTiesBest, kNoTiesAUC, kNoTiesThresh, kNoTiesLastThresh,
       kNoTiesLastCounts},
      {"ties", kTiesTrue, kTiesEst, kTiesRoc, kTiesBest, kTiesAUC, kTiesThresh, kTiesLastThresh, kTiesLastCounts},
      {"shuffled", kShuffledTrue, kShuffledEst, kShuffledRoc, kShuffledBest, kShuffledAUC, kShuffledThresh,
       kShuffledLastThresh, kShuffledLastCounts},
  };
  for (const TRocSet& s : Sets) {
    ExpectRocMatches(s, false);
    ExpectRocMatches(s, true);
  }
}

TEST(CFEvaluator, ConstantClassifierHasAreaOneHalf) {
  const double T[] = {1, 0, 1, 0, 0, 1, 1};
  const double E[] = {0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7};
  for (bool Reversed : {false, true}) {
    SCOPED_TRACE(Reversed);
    std::vector<double> Tv(std::begin(T), std::end(T));
    if (Reversed) std::reverse(Tv.begin(), Tv.end());
    TCFEvaluator e(nullptr);
    Fill(e, Tv, E);
    const TOptResult r = Optimize(e);
    ASSERT_EQ(r.Status, 0);
    // All seven estimates form one run, so the ROC holds that run's row plus a repeated last row,
    // both at (1, 1). The area is 0.5 whatever the class order.
    ASSERT_EQ(r.Roc.size(), 2u);
    EXPECT_EQ(r.Roc[0], (TDoubleArray{1, 1, 0.7}));
    EXPECT_EQ(r.Roc[1], (TDoubleArray{1, 1, 0.7}));
    EXPECT_EQ(r.Best, 0);
    EXPECT_EQ(r.AUC, 0.5);
    // No threshold scanned (min = max): the best thresholds stay as they were.
    EXPECT_EQ(r.Mcc, -7.0);
    EXPECT_EQ(r.Acc, -7.0);
    EXPECT_EQ(r.Inf, -7.0);
    // The matrix left behind is at threshold 0.7, where every object is positive.
    EXPECT_EQ(e.TpRate(), 1.0);
    EXPECT_EQ(e.Threshold(), 0.7);
  }
}

TEST(CFEvaluator, OptimizeWithAnyClassValues) {
  // Class values 2 and 5: the larger is the positive class.
  TCFEvaluator e(nullptr);
  const double T[] = {2, 5, 5}, E[] = {0.1, 0.2, 0.3};
  Fill(e, T, E);
  const TOptResult r = Optimize(e);
  EXPECT_EQ(r.Status, 0);
  // The two 5s carry the two highest estimates, so every positive ranks above the negative and the
  // area is 1.
  EXPECT_EQ(r.AUC, 1.0);
  // Fill shrinks the data to two objects of one class, so optimizing fails with -1.
  const double T2[] = {5, 5}, E2[] = {0.1, 0.2};
  Fill(e, T2, E2);
  EXPECT_EQ(Optimize(e).Status, -1);
}

TEST(CFEvaluator, HugeEstimatesEndTheScan) {
  // The step (0.02) is below the spacing of the thresholds near 1e16 (2).
  TCFEvaluator e(nullptr);
  // 1e16 + 2 is exactly representable and is the neighbour of 1e16, so the estimates span exactly
  // 2.
  const double T[] = {1, 0, 1, 0}, E[] = {1e16 + 2, 1e16, 1e16 + 2, 1e16};
  Fill(e, T, E);
  const TOptResult r = Optimize(e);
  ASSERT_EQ(r.Status, 0);
  EXPECT_EQ(r.AUC, 1.0);
  EXPECT_EQ(r.Best, 0);
  // Only t = 1e16 is scanned: everything positive, every score at 0.
  EXPECT_EQ(e.Threshold(), 1e16);
  EXPECT_EQ(e.FpRate(), 1.0);
  EXPECT_EQ(r.Mcc, -7.0);
  // Only the accuracy threshold is written, with the single scanned value; the MCC and
  // informedness thresholds keep -7.
  EXPECT_EQ(r.Acc, 1e16);
  EXPECT_EQ(r.Inf, -7.0);
}

TEST(CFEvaluator, ResizeBeforeOptimize) {
  TCFEvaluator e(nullptr);
  const double T[] = {1, 0, 1, 0}, E[] = {-0.1, -0.2, -0.3, -0.4};
  Fill(e, T, E);
  ASSERT_EQ(Optimize(e).Status, 0);
  // Two appended objects (true 0, estimate 0) come before all others now.
  e.SetNData(6);
  const TOptResult r = Optimize(e);
  ASSERT_EQ(r.Status, 0);
  const TDouble2DArray Expected = {{0.5, 0, 0},     {0.5, 0.5, -0.1}, {0.75, 0.5, -0.2},
                                   {0.75, 1, -0.3}, {1, 1, -0.4},     {1, 1, -0.4}};
  EXPECT_EQ(r.Roc, Expected);
  // Only two trapezoids have width: (0.5, 0.5) to (0.75, 0.5) adds 0.125, and (0.75, 1) to (1, 1)
  // adds 0.25, for a total of 0.375.
  EXPECT_EQ(r.AUC, 0.375);
  // The data were sorted in place, so an appended zero is now object 1.
  EXPECT_EQ(e.EstimData(1), 0.0);
  // Appended zeros change the dichotomy: {1, 2} becomes {0, 1, 2}.
  const double T2[] = {1, 2, 2, 1};
  // Fill shrinks the data back to four objects with class values 1 and 2.
  Fill(e, T2, E);
  EXPECT_EQ(e.DichoV1(), 1.0);
  e.SetNData(5);
  EXPECT_EQ(Optimize(e).Status, -1);
  // Once the data are not two-valued, DichoV2 reads 0.
  EXPECT_EQ(e.DichoV2(), 0.0);
}

TEST(CFEvaluator, NaNAndInfiniteEstimates) {
  const double T[] = {1, 0, 1, 0, 1, 0, 0};
  const double E[] = {kNaN, kInf, -kInf, 0.5, kNaN, 0.5, kNaN};
  TCFEvaluator e(nullptr);
  Fill(e, T, E);
  const TOptResult r = Optimize(e);
  ASSERT_EQ(r.Status, 0);
  // Runs: ∞ (0/1 pos), 0.5 (2 neg), −∞ (1 pos), NaN (1 pos, 1 neg): N1 = 3, N0 = 4.
  ASSERT_EQ(r.Roc.size(), 5u);
  EXPECT_EQ(r.Roc[0], (TDoubleArray{0.25, 0, kInf}));
  EXPECT_EQ(r.Roc[1], (TDoubleArray{0.75, 0, 0.5}));
  EXPECT_EQ(r.Roc[2][0], 0.75);
  EXPECT_REL_NEAR(r.Roc[2][1], 1.0 / 3, 1);
  EXPECT_EQ(r.Roc[2][2], -kInf);
  EXPECT_EQ(r.Roc[3][0], 1.0);
  EXPECT_EQ(r.Roc[3][1], 1.0);
  EXPECT_TRUE(std::isnan(r.Roc[3][2]));
  EXPECT_TRUE(std::isnan(r.Roc[4][2]));
  EXPECT_EQ(r.Best, 1);
  // Trapezoids: 0 + 0 + 0 + (1/3 + 1)·(1/4)/2 = 1/6.
  EXPECT_REL_NEAR(r.AUC, 1.0 / 6, 2);
  // NaN is never predicted positive.
  ASSERT_EQ(e.CalcConfusionMatrix(-kInf), 0);
  int32_t tp, fp, tn, fn;
  double t;
  ASSERT_EQ(e.GetConfMatValues(tp, fp, tn, fn, t), 0);
  EXPECT_EQ(tp, 1);
  EXPECT_EQ(fp, 3);
  EXPECT_EQ(tn, 1);
  EXPECT_EQ(fn, 2);
  ASSERT_EQ(e.CalcConfusionMatrix(kNaN), 0);
  ASSERT_EQ(e.GetConfMatValues(tp, fp, tn, fn, t), 0);
  EXPECT_EQ(tp + fp, 0);
  // Only NaN estimates: one run, no scan, nothing positive.
  const double E2[] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
  Fill(e, T, E2);
  const TOptResult n = Optimize(e);
  ASSERT_EQ(n.Status, 0);
  // Seven NaNs form one run, which gives two rows and an area of 0.5, as with the constant
  // classifier.
  ASSERT_EQ(n.Roc.size(), 2u);
  EXPECT_EQ(n.AUC, 0.5);
  EXPECT_EQ(n.Mcc, -7.0);
  EXPECT_EQ(e.TpRate(), 0.0);
}

TEST(CFEvaluator, SmallestData) {
  TCFEvaluator e(nullptr);
  const double T[] = {0, 1}, E[] = {0.2, 0.9};
  Fill(e, T, E);
  const TOptResult r = Optimize(e);
  ASSERT_EQ(r.Status, 0);
  // One row per distinct estimate in falling order, then the last row repeated, as in the other
  // cases.
  const TDouble2DArray Expected = {{0, 1, 0.9}, {1, 1, 0.2}, {1, 1, 0.2}};
  EXPECT_EQ(r.Roc, Expected);
  EXPECT_EQ(r.AUC, 1.0);
  EXPECT_EQ(r.Best, 0);
  // One object: never dichotomous.
  TCFEvaluator One(nullptr);
  // Sorting one object succeeds, but a single object can never be two-valued.
  EXPECT_EQ(One.SortEstimated(), 0);
  EXPECT_EQ(Optimize(One).Status, -1);
}

TEST(CFEvaluator, LargeCountsDoNotOverflow) {
  // tp·tn = 3.6e10 and the four-factor product 6e20 are beyond 32 bits.
  TCFEvaluator e(nullptr);
  // 347000 objects in four blocks.
  FillCounts(e, 120000, 30000, 150000, 47000);
  ASSERT_EQ(e.CalcConfusionMatrix(0.5), 0);
  // If no kScoreRef row has tp = 120000, this loop checks nothing and only the bound below runs.
  for (const TScoreRef& r : kScoreRef) {
    if (r.tp == 120000) {
      EXPECT_REL_NEAR(e.MatthewsCorr(), r.MCC, 8);
    }
  }
  EXPECT_GT(e.MatthewsCorr(), 0.5);
}

// ---------------------------------------------------------------- multi-class

TEST(ExtractClassifPerformance, ThreeClassesInBothForms) {
  // Columns: {5, 2, 1}, {3, 7, 2}, {0, 1, 9}; total 30.
  const TInt2DArray A = {{5, 2, 1}, {3, 7, 2}, {0, 1, 9}};
  TIntMatrix m(nullptr);
  m.Resize(3, 3);
  // SetElem takes the column index first, so the 1-based matrix and the 0-based array A describe
  // the same table.
  for (int32_t c = 0; c < 3; ++c) {
    for (int32_t r = 0; r < 3; ++r) m.SetElem(c + 1, r + 1, A[static_cast<size_t>(c)][static_cast<size_t>(r)]);
  }
  struct {
    int32_t Class, tp, a, tn, b;
  } const Cases[] = {{1, 5, 3, 19, 3}, {2, 7, 5, 15, 3}, {3, 9, 1, 17, 3}};
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Class);
    int32_t tp = -9, a = -9, tn = -9, b = -9;
    EXPECT_EQ(ExtractClassifPerformance(c.Class, &m, tp, a, tn, b), 0);
    EXPECT_EQ(tp, c.tp);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(tn, c.tn);
    EXPECT_EQ(b, c.b);
    tp = a = tn = b = -9;
    // The array form takes a 0-based class index.
    EXPECT_EQ(ExtractClassifPerformance(c.Class - 1, A, tp, a, tn, b), 0);
    EXPECT_EQ(tp, c.tp);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(tn, c.tn);
    EXPECT_EQ(b, c.b);
  }
}

TEST(ExtractClassifPerformance, StatusCodes) {
  int32_t tp = -9, a = -9, tn = -9, b = -9;
  EXPECT_EQ(ExtractClassifPerformance(1, static_cast<const TIntMatrix*>(nullptr), tp, a, tn, b), -1);
  TIntMatrix m(nullptr);
  m.Resize(3, 2);
  EXPECT_EQ(ExtractClassifPerformance(4, &m, tp, a, tn, b), -2);  // the index first
  EXPECT_EQ(ExtractClassifPerformance(0, &m, tp, a, tn, b), -2);
  // The 3 by 2 matrix is not square. Indices 4 and 0 fail the index check with -2 before
  // squareness is tested; index 1 passes it and fails with -1.
  EXPECT_EQ(ExtractClassifPerformance(1, &m, tp, a, tn, b), -1);
  EXPECT_EQ(tp, -9);
  // Array form: squareness first, then the index.
  EXPECT_EQ(ExtractClassifPerformance(0, TInt2DArray{}, tp, a, tn, b), -1);
  EXPECT_EQ(ExtractClassifPerformance(0, TInt2DArray{{1, 2}, {3}}, tp, a, tn, b), -1);  // ragged
  EXPECT_EQ(ExtractClassifPerformance(5, TInt2DArray{{1, 2}, {3, 4}, {5, 6}, {7, 8}}, tp, a, tn, b), -1);
  // On a 2 by 2 table, indices 2 and -1 are out of range.
  EXPECT_EQ(ExtractClassifPerformance(2, TInt2DArray{{1, 2}, {3, 4}}, tp, a, tn, b), -2);
  EXPECT_EQ(ExtractClassifPerformance(-1, TInt2DArray{{1, 2}, {3, 4}}, tp, a, tn, b), -2);
  EXPECT_EQ(tp, -9);
  // One column more than rows: −3, evaluated. Columns {1, 2}, {3, 4}, {5, 6}.
  EXPECT_EQ(ExtractClassifPerformance(1, TInt2DArray{{1, 2}, {3, 4}, {5, 6}}, tp, a, tn, b), -3);
  EXPECT_EQ(tp, 4);
  EXPECT_EQ(a, 3);        // column 1: 3 + 4 − 4
  EXPECT_EQ(b, 2 + 6);    // row 1 over all columns − 4
  EXPECT_EQ(tn, 21 - 4 - 3 - 8);
  // Index 2 names the third column, but there are only two rows, so it gives -2.
  EXPECT_EQ(ExtractClassifPerformance(2, TInt2DArray{{1, 2}, {3, 4}, {5, 6}}, tp, a, tn, b), -2);
}

TEST(ExtractClassifPerformance, SumsSaturate) {
  const TInt2DArray A(3, TIntArray(3, 2000000000));
  int32_t tp, a, tn, b;
  // Every cell is 2e9. a and b each add two cells (4e9) and the total adds nine (1.8e10), all past
  // INT32_MAX.
  EXPECT_EQ(ExtractClassifPerformance(0, A, tp, a, tn, b), 0);
  EXPECT_EQ(tp, 2000000000);
  EXPECT_EQ(a, INT32_MAX);  // 4e9
  EXPECT_EQ(b, INT32_MAX);
  EXPECT_EQ(tn, INT32_MAX);  // 8e9
  TIntMatrix m(nullptr);
  m.Resize(2, 2);
  m.Fill(-2000000000);
  // With four cells of -2e9 the total of -8e9 does not fit in 32 bits, yet tp, a and tn come back
  // as the exact single cells.
  EXPECT_EQ(ExtractClassifPerformance(2, &m, tp, a, tn, b), 0);
  EXPECT_EQ(tp, -2000000000);
  EXPECT_EQ(a, -2000000000);
  EXPECT_EQ(tn, -2000000000);
}

}  // namespace
