// Evaluation of two-class classifiers: confusion matrix, scores, ROC curve
// and best thresholds; the free scores of a confusion matrix.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "arrays/Vexa_openarrays.h"
#include "foundation/Vexa_combsort.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "statistics/Vexa_statis_classif.h"

namespace vexa {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
/// The threshold scan ends after this many thresholds at the latest.
constexpr int32_t kMaxThresholds = 200;

/// Num/Den, 0 when Den is 0.
double Ratio(double Num, double Den) { return Den == 0.0 ? 0.0 : Num / Den; }

// Scores of a confusion matrix, counts as doubles (no overflow).

double AccuracyOf(double tp, double fp, double tn, double fn) {
  // A total of zero or less gives 0 instead of dividing by zero; e.g. tp = 3, fp = 1, tn = 4, fn =
  // 2 gives 7/10 = 0.7.
  const double All = tp + fp + tn + fn;
  return All <= 0.0 ? 0.0 : (tp + tn) / All;
}

double F1Of(double tp, double fp, double fn) {
  // 2tp/(2tp + fp + fn) is the harmonic mean of precision and recall without forming either, so tn
  // never enters; e.g. tp = 3, fp = 1, fn = 2 gives 6/9 ≈ 0.667, and all three zero gives 0.
  const double Div = 2.0 * tp + fp + fn;
  return Div <= 0.0 ? 0.0 : 2.0 * tp / Div;
}

double MatthewsOf(double tp, double fp, double tn, double fn) {
  // The product of the four marginal sums is zero when any row or column of the matrix is empty;
  // the !(Prod > 0) test then gives 0, and a NaN product also gives 0. E.g. tp = 3, fp = 1, tn =
  // 4, fn = 2: Prod = 4·5·5·6 = 600, (12 − 2)/√600 ≈ 0.408.
  const double Prod = (tp + fp) * (tp + fn) * (fp + tn) * (tn + fn);
  if (!(Prod > 0.0)) {
    return 0.0;
  }
  return (tp * tn - fp * fn) / std::sqrt(Prod);
}

double InformednessOf(double tp, double fp, double tn, double fn) {
  // Sensitivity plus specificity minus one, in [−1, 1]; an empty class contributes 0 through
  // Ratio. E.g. tp = 3, fn = 2, tn = 4, fp = 1: 0.6 + 0.8 − 1 = 0.4.
  return Ratio(tp, tp + fn) + Ratio(tn, fp + tn) - 1.0;
}

/// −Σ (k/N)·ln(k/N) over the counts k ≥ 1.
template <size_t N>
double Entropy(const double (&Counts)[N], double All) {
  double H = 0.0;
  for (double k : Counts) {
    // Counts below 1 are skipped, so a zero count adds nothing instead of 0·ln 0; the callers pass
    // All as the sum of the same counts.
    if (k >= 1.0) {
      const double p = k / All;
      H -= p * std::log(p);
    }
  }
  return H;
}

/// a belongs before b in falling order with NaN last.
inline bool Before(double a, double b) {
  // A NaN a is never before anything, and every number is before a NaN b, so sorting with this
  // moves NaN estimates to the end; two NaNs stay unordered against each other.
  if (std::isnan(a)) {
    return false;
  }
  return std::isnan(b) || a > b;
}

/// a and b belong to the same run of the ROC walk (equal, or both NaN).
inline bool SameRun(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

int32_t Saturate32(int64_t v) {
  // Clamps a 64-bit count into the int32 range, so large totals become INT32_MAX or INT32_MIN
  // instead of wrapping.
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

/// The score that leads to a best threshold: the largest value seen, and the
/// mean threshold of the last plateau at that value.
struct TBestThreshold {
  double Best = 0.0;
  double Sum = 0.0;
  int64_t Count = 0;
  bool Found = false;
  double Result = 0.0;

  // A strictly larger value starts a new plateau at t. Because Best starts at 0, only a positive
  // value ever sets Found, and scores that stay at or below 0 leave Found false.
  void Add(double Value, double t) {
    if (Value > Best) {
      Best = Value;
      Result = t;
      Sum = t;
      Count = 1;
      Found = true;
    } else if (Value == Best) {
      // Before anything is found, a value equal to the initial 0 is ignored; otherwise Result
      // becomes the mean of the plateau, e.g. equal bests at 0.2, 0.3 and 0.4 give 0.3.
      if (Found) {
        Sum += t;
        ++Count;
        Result = Sum / static_cast<double>(Count);
      }
    } else {
      // A drop ends the plateau; a later return to the same Best starts summing afresh, so its
      // mean replaces Result and the last plateau wins.
      Sum = 0.0;
      Count = 0;
    }
  }
};

/// Estimates sorted in descending order (NaN last) with their true classes.
struct TSortedEstimates {
  // Est and Tru point at parallel arrays of n entries, Est sorted falling with NaN last; Tru
  // entries equal to Positive mark the positive class.
  const double* Est;
  const double* Tru;
  size_t n;
  double Positive;
  int64_t N0, N1;  // objects of the negative and the positive class
};

/// Fills Roc with one point (fpr, tpr, estimate) after each run of equal
/// estimates and the end point (1, 1, smallest). Best: the point farthest
/// from the diagonal, compared exactly as |fp·N1 − tp·N0| (below 2⁶³);
/// returns the area under the curve.
double RocCurve(const TSortedEstimates& S, TDouble2DArray& Roc, int32_t& Best) {
  // Requires n ≥ 1 and both N0 and N1 nonzero, which OptimizeThresholds checks before calling; Roc
  // must have one row per run plus one.
  const double d0 = static_cast<double>(S.N0);
  const double d1 = static_cast<double>(S.N1);
  int64_t fp = 0;
  int64_t tp = 0;
  int64_t BestDiff = -1;
  double Area = 0.0;
  size_t Point = 0;
  Best = 0;
  for (size_t i = 0; i < S.n;) {
    const int64_t fpBefore = fp;
    const int64_t tpBefore = tp;
    // A threshold cannot separate equal estimates, so each run (or the run of NaNs) is counted
    // whole and yields a single point; i then jumps to the run's end j.
    size_t j = i;
    do {
      (S.Tru[j] == S.Positive ? tp : fp) += 1;
      ++j;
    } while (j < S.n && SameRun(S.Est[j], S.Est[i]));
    Roc[Point] = {static_cast<double>(fp) / d0, static_cast<double>(tp) / d1, S.Est[i]};
    // fp/N0 − tp/N1 multiplied by N0·N1 keeps the comparison in integers and is zero on the
    // diagonal; e.g. N0 = 4, N1 = 6, fp = 1, tp = 5 gives |6 − 20| = 14.
    const int64_t Cross = fp * S.N1 - tp * S.N0;
    const int64_t Diff = Cross < 0 ? -Cross : Cross;
    // Strictly greater, so among equal distances the earliest point is kept.
    if (Diff > BestDiff) {
      BestDiff = Diff;
      Best = static_cast<int32_t>(Point);
    }
    // Trapezoid from the previous point: width (fp − fpBefore)/N0, mean height (tpBefore +
    // tp)/(2·N1); a run containing only positives has zero width and adds nothing.
    Area += static_cast<double>(tpBefore + tp) * static_cast<double>(fp - fpBefore) / 2.0 / d0 / d1;
    ++Point;
    i = j;
  }
  // The end point carries the last sorted estimate, which is NaN whenever any estimate is NaN.
  Roc[Point] = {1.0, 1.0, S.Est[S.n - 1]};
  return Area;
}

/// The confusion counts at a threshold t that only grows: the objects
/// predicted positive (estimate ≥ t) are a prefix of the sorted estimates
/// whose end only moves left.
class TThresholdCounts {
public:
  // NaN estimates sit at the end and never satisfy ≥ t, so they are cut off first; at the start
  // every numeric estimate is predicted positive and FTp counts the positives among them.
  explicit TThresholdCounts(const TSortedEstimates& S) : FS(S), FNumbers(S.n) {
    while (FNumbers > 0 && std::isnan(S.Est[FNumbers - 1])) {
      --FNumbers;
    }
    FPosEnd = FNumbers;
    for (size_t i = 0; i < FNumbers; ++i) {
      FTp += S.Tru[i] == S.Positive ? 1 : 0;
    }
  }
  /// Estimates that are numbers.
  size_t Numbers() const { return FNumbers; }
  void MoveTo(double t) {
    // The prefix only shrinks, so calls must come with non-decreasing t; a smaller t later does
    // not bring objects back. A NaN t empties the prefix, because every comparison fails.
    while (FPosEnd > 0 && !(FS.Est[FPosEnd - 1] >= t)) {
      --FPosEnd;
      FTp -= FS.Tru[FPosEnd] == FS.Positive ? 1 : 0;
    }
  }
  int64_t Tp() const { return FTp; }
  // The objects in the prefix that are not positive.
  int64_t Fp() const { return static_cast<int64_t>(FPosEnd) - FTp; }

private:
  const TSortedEstimates& FS;
  size_t FNumbers;
  size_t FPosEnd = 0;
  int64_t FTp = 0;
};

/// The best thresholds by the Matthews coefficient, accuracy and
/// informedness over at most kMaxThresholds steps of a hundredth of the
/// estimates' range, from 5 steps below the smallest to 5 above the largest.
struct TThresholdScan {
  TBestThreshold ByMCC, ByAccuracy, ByInformedness;
  double Last = std::numeric_limits<double>::quiet_NaN();  // the last threshold scanned
};

// Counts must be freshly made from S, since the scan only moves it forward.
TThresholdScan ScanThresholds(const TSortedEstimates& S, const TDoubleArray& Estimates, TThresholdCounts& Counts) {
  TThresholdScan Scan;
  if (Counts.Numbers() == 0) {
    return Scan;
  }
  const double d0 = static_cast<double>(S.N0);
  const double d1 = static_cast<double>(S.N1);
  double Min = 0.0;
  double Max = 0.0;
  MinMaxArray(Estimates, Min, Max);
  // E.g. estimates from 0 to 1 give Step 0.01 and thresholds −0.05, −0.04, … below 1.05, about 110
  // of them. Equal Min and Max give Step 0, so the loop never runs and Last is Min.
  const double Step = (Max - Min) * 0.01;
  double t = Min - 5.0 * Step;
  const double Limit = Max + 5.0 * Step;
  Scan.Last = t;  // also when the range is empty and nothing is scanned
  int32_t NrScanned = 0;
  // The cap and the Next == t check both bound the loop where floating-point steps stall.
  while (t < Limit && NrScanned < kMaxThresholds) {
    Scan.Last = t;
    Counts.MoveTo(t);
    const auto TP = static_cast<double>(Counts.Tp());
    const auto FP = static_cast<double>(Counts.Fp());
    // The positives and negatives outside the predicted-positive prefix, taken from the class
    // totals.
    const double FN = d1 - TP;
    const double TN = d0 - FP;
    Scan.ByMCC.Add(MatthewsOf(TP, FP, TN, FN), t);
    Scan.ByAccuracy.Add(AccuracyOf(TP, FP, TN, FN), t);
    Scan.ByInformedness.Add(InformednessOf(TP, FP, TN, FN), t);
    ++NrScanned;
    const double Next = t + Step;
    if (Next == t) {
      break;  // the step is below the spacing of the thresholds here
    }
    t = Next;
  }
  return Scan;
}

}  // namespace

// ---------------------------------------------------------------- free scores

double CFAccuracy(int32_t tp, int32_t fp, int32_t tn, int32_t fn) { return AccuracyOf(tp, fp, tn, fn); }

// tn is accepted and ignored, since F1 does not use it.
double CFF1Score(int32_t tp, int32_t fp, int32_t /*tn*/, int32_t fn) { return F1Of(tp, fp, fn); }

double CFMatthewsCorr(int32_t tp, int32_t fp, int32_t tn, int32_t fn) { return MatthewsOf(tp, fp, tn, fn); }

double CFInformedness(int32_t tp, int32_t fp, int32_t tn, int32_t fn) {
  return InformednessOf(tp, fp, tn, fn);
}

// The class index is 1-based and is checked before the shape, so a non-square matrix with a bad
// index gives −2. The sums run in 64 bits. E.g. Elem(1,1) = 5, Elem(1,2) = 2, Elem(2,1) = 1,
// Elem(2,2) = 7 with ClassIx 1: tp = 5, a = 2, b = 1, tn = 7.
int32_t ExtractClassifPerformance(int32_t ClassIx, const TIntMatrix* ConfMat, int32_t& tp, int32_t& a,
                                  int32_t& tn, int32_t& b) {
  if (ConfMat == nullptr) {
    return -1;
  }
  const int32_t NC = ConfMat->NrOfColumns();
  const int32_t NR = ConfMat->NrOfRows();
  if (ClassIx < 1 || ClassIx > NC) {
    return -2;
  }
  if (NC != NR) {
    return -1;
  }
  int64_t Total = 0;
  int64_t ColSum = 0;
  int64_t RowSum = 0;
  for (int32_t c = 1; c <= NC; ++c) {
    for (int32_t r = 1; r <= NR; ++r) {
      const int64_t v = ConfMat->Elem(c, r);
      Total += v;
      if (c == ClassIx) {
        ColSum += v;
      }
      if (r == ClassIx) {
        RowSum += v;
      }
    }
  }
  const int64_t TP = ConfMat->Elem(ClassIx, ClassIx);
  tp = Saturate32(TP);
  a = Saturate32(ColSum - TP);
  b = Saturate32(RowSum - TP);
  // The diagonal cell is taken out twice, once with each sum, so it is added back once.
  tn = Saturate32(Total - ColSum - RowSum + TP);
  return 0;
}

// ConfMat[i] is column i, and every column must have NR entries. One column more than rows is
// accepted with status −3: its entry at row ClassIx goes into b, and its other entries go into tn.
int32_t ExtractClassifPerformance(int32_t ClassIx, const TInt2DArray& ConfMat, int32_t& tp, int32_t& a,
                                  int32_t& tn, int32_t& b) {
  if (ConfMat.empty()) {
    return -1;
  }
  const size_t NR = ConfMat[0].size();
  for (const TIntArray& Col : ConfMat) {
    if (Col.size() != NR) {
      return -1;  // ragged
    }
  }
  const size_t NC = ConfMat.size();
  int32_t Status = 0;
  if (NC == NR + 1) {
    Status = -3;
  } else if (NC != NR) {
    return -1;
  }
  // The index is checked against NR and is 0-based, so the extra column can never be the chosen
  // class.
  if (ClassIx < 0 || static_cast<size_t>(ClassIx) >= NR) {
    return -2;
  }
  const auto c = static_cast<size_t>(ClassIx);
  int64_t Total = 0;
  int64_t ColSum = 0;
  int64_t RowSum = 0;
  for (size_t i = 0; i < NC; ++i) {
    for (size_t j = 0; j < NR; ++j) {
      const int64_t v = ConfMat[i][j];
      Total += v;
      if (i == c) {
        ColSum += v;
      }
      if (j == c) {
        RowSum += v;
      }
    }
  }
  const int64_t TP = ConfMat[c][c];
  tp = Saturate32(TP);
  a = Saturate32(ColSum - TP);
  b = Saturate32(RowSum - TP);
  tn = Saturate32(Total - ColSum - RowSum + TP);
  return Status;
}

// ---------------------------------------------------------------- TCFEvaluator

TCFEvaluator::TCFEvaluator(TComponent* AOwner) : TComponent(AOwner) {
  // Both vectors are made with a single dimension of 1.
  FTrueVec = NewStorage<EVexaStatisError, TDoubleArray>(*this, {1});
  FEstVec = NewStorage<EVexaStatisError, TDoubleArray>(*this, {1});
}

int32_t TCFEvaluator::NData() const {
  // The lengths can differ because CopyTrueFromMatrix and CopyEstFromMatrix each replace only one
  // vector.
  if (FTrueVec.size() != FEstVec.size()) {
    return -1;
  }
  return static_cast<int32_t>(FTrueVec.size());
}

void TCFEvaluator::SetNData(int32_t Value) {
  // Values ≤ 0 are ignored; otherwise the first min(old, new) entries of each vector are kept.
  if (Value <= 0) {
    return;
  }
  // Both new arrays are had before either is replaced.
  TDoubleArray NewTrue = NewStorage<EVexaStatisError, TDoubleArray>(*this, {Value});
  TDoubleArray NewEst = NewStorage<EVexaStatisError, TDoubleArray>(*this, {Value});
  std::copy_n(FTrueVec.begin(), std::min(FTrueVec.size(), NewTrue.size()), NewTrue.begin());
  std::copy_n(FEstVec.begin(), std::min(FEstVec.size(), NewEst.size()), NewEst.begin());
  FTrueVec.swap(NewTrue);
  FEstVec.swap(NewEst);
  // Resizing invalidates both the sort order and the cached dichotomy.
  FIsSorted = false;
  FDichoValid = false;
}

double TCFEvaluator::TrueData(int32_t ix) const {
  // Indices are 1-based; out-of-range reads give 0.0 and out-of-range writes do nothing.
  if (ix < 1 || static_cast<size_t>(ix) > FTrueVec.size()) {
    return 0.0;
  }
  return FTrueVec[static_cast<size_t>(ix - 1)];
}

void TCFEvaluator::SetTrueData(int32_t ix, double Value) {
  if (ix < 1 || static_cast<size_t>(ix) > FTrueVec.size()) {
    return;
  }
  FTrueVec[static_cast<size_t>(ix - 1)] = Value;
  // Only the true values feed the dichotomy cache; the sort order is unaffected because sorting
  // follows the estimates.
  FDichoValid = false;
}

double TCFEvaluator::EstimData(int32_t ix) const {
  if (ix < 1 || static_cast<size_t>(ix) > FEstVec.size()) {
    return 0.0;
  }
  return FEstVec[static_cast<size_t>(ix - 1)];
}

void TCFEvaluator::SetEstimData(int32_t ix, double Value) {
  if (ix < 1 || static_cast<size_t>(ix) > FEstVec.size()) {
    return;
  }
  FEstVec[static_cast<size_t>(ix - 1)] = Value;
  FIsSorted = false;
}

// A const method filling cached fields: IsDichotomous runs again only after FDichoValid was
// cleared.
void TCFEvaluator::UpdateDicho() const {
  if (FDichoValid) {
    return;
  }
  double v1 = 0.0;
  double v2 = 0.0;
  FIsDicho = IsDichotomous(FTrueVec, v1, v2);
  // The second value, FDichoV2, serves as the positive class in CalcConfusionMatrix and
  // OptimizeThresholds.
  FDichoV1 = FIsDicho ? v1 : 0.0;
  FDichoV2 = FIsDicho ? v2 : 0.0;
  FDichoValid = true;
}

bool TCFEvaluator::IsDicho() const {
  UpdateDicho();
  return FIsDicho;
}

double TCFEvaluator::DichoV1() const {
  UpdateDicho();
  return FDichoV1;
}

double TCFEvaluator::DichoV2() const {
  UpdateDicho();
  return FDichoV2;
}

bool TCFEvaluator::GetActualDichoValues(double& v1, double& v2) const {
  UpdateDicho();
  v1 = FDichoV1;
  v2 = FDichoV2;
  return FIsDicho;
}

// Replaces only the true vector with the matrix column, so NData reports −1 if the estimates
// differ in length. −2 means the column is not two-valued, but it has still been stored.
int32_t TCFEvaluator::CopyTrueFromMatrix(int32_t Col, const TMatrix* SrcMat) {
  if (SrcMat == nullptr || Col < 1 || Col > SrcMat->NrOfColumns()) {
    return -1;
  }
  const int32_t NR = SrcMat->NrOfRows();
  TDoubleArray Values = NewStorage<EVexaStatisError, TDoubleArray>(*this, {NR});
  for (int32_t r = 1; r <= NR; ++r) {
    Values[static_cast<size_t>(r - 1)] = SrcMat->Elem(Col, r);
  }
  FTrueVec.swap(Values);
  FIsSorted = false;
  FDichoValid = false;
  return IsDicho() ? 0 : -2;
}

int32_t TCFEvaluator::CopyEstFromMatrix(int32_t Col, const TMatrix* SrcMat) {
  if (SrcMat == nullptr || Col < 1 || Col > SrcMat->NrOfColumns()) {
    return -1;
  }
  const int32_t NR = SrcMat->NrOfRows();
  TDoubleArray Values = NewStorage<EVexaStatisError, TDoubleArray>(*this, {NR});
  for (int32_t r = 1; r <= NR; ++r) {
    Values[static_cast<size_t>(r - 1)] = SrcMat->Elem(Col, r);
  }
  FEstVec.swap(Values);
  FIsSorted = false;
  return 0;
}

// Comb sort of the estimates that swaps each true value along with its estimate, keeping the pairs
// matched, with NaN last by Before; passes go on until one at a gap of at most 1 exchanges
// nothing.
int32_t TCFEvaluator::SortEstimated() {
  if (FTrueVec.size() != FEstVec.size()) {
    return -1;
  }
  if (FIsSorted) {
    return 0;
  }
  const size_t n = FEstVec.size();
  if (n > 1) {
    double* Est = FEstVec.data();
    double* Tru = FTrueVec.data();
    auto Gap = static_cast<int64_t>(n - 1);
    bool Exchanged = true;
    while (Gap > 1 || Exchanged) {
      Gap = NextCombGap(Gap);
      Exchanged = false;
      const auto g = static_cast<size_t>(Gap);
      for (size_t i = 0; i + g < n; ++i) {
        if (Before(Est[i + g], Est[i])) {
          std::swap(Est[i], Est[i + g]);
          std::swap(Tru[i], Tru[i + g]);
          Exchanged = true;
        }
      }
    }
  }
  FIsSorted = true;
  return 0;
}

int32_t TCFEvaluator::CalcConfusionMatrix(double CFThresh) {
  // Checked before the lengths, so unequal lengths with non-dichotomous truth give −2.
  if (!IsDicho()) {
    return -2;
  }
  if (FTrueVec.size() != FEstVec.size()) {
    return -1;
  }
  Ftp = Ffp = Ftn = Ffn = 0;
  FCFThresh = CFThresh;
  // The counts do not need the order, but sorting sets FIsSorted, which GetConfMatValues and the
  // scores require.
  SortEstimated();
  // Any true value other than FDichoV2 counts as negative.
  const double Positive = FDichoV2;
  for (size_t i = 0; i < FEstVec.size(); ++i) {
    // A NaN estimate or threshold fails the comparison: predicted negative.
    const bool PredPos = FEstVec[i] >= CFThresh;
    if (FTrueVec[i] == Positive) {
      ++(PredPos ? Ftp : Ffn);
    } else {
      ++(PredPos ? Ffp : Ftn);
    }
  }
  return 0;
}

int32_t TCFEvaluator::GetConfMatValues(int32_t& tp, int32_t& fp, int32_t& tn, int32_t& fn,
                                       double& Thresh) const {
  if (!IsDicho()) {
    return -2;
  }
  if (!FIsSorted) {
    return -1;
  }
  tp = Ftp;
  fp = Ffp;
  tn = Ftn;
  fn = Ffn;
  Thresh = FCFThresh;
  return 0;
}

// 1 means the truth is not two-valued, 2 means the estimates changed since the last sort, and 0
// means the stored counts are used.
int32_t TCFEvaluator::ScoreState() const {
  if (!IsDicho()) {
    return 1;
  }
  return FIsSorted ? 0 : 2;
}

// Each score returns its NotDicho or NotSorted sentinel according to ScoreState, else Expr over
// the counts as doubles; the casts to void silence unused-variable warnings for scores that skip
// some counts.
#define VEXA_SCORE(Name, NotDicho, NotSorted, Expr)            \
  double TCFEvaluator::Name() const {                          \
    switch (ScoreState()) {                                    \
      case 1:                                                  \
        return NotDicho;                                       \
      case 2:                                                  \
        return NotSorted;                                      \
      default:                                                 \
        break;                                                 \
    }                                                          \
    const double tp = Ftp, fp = Ffp, tn = Ftn, fn = Ffn;       \
    static_cast<void>(tp), static_cast<void>(fp);              \
    static_cast<void>(tn), static_cast<void>(fn);              \
    return Expr;                                               \
  }

// E.g. tp = 3, fn = 2 gives TpRate 0.6. Informedness returns −3/−2 and MatthewsCorr −2/−3 for the
// two states, unlike the others' −2/−1.
VEXA_SCORE(TpRate, -2.0, -1.0, Ratio(tp, tp + fn))
VEXA_SCORE(TnRate, -2.0, -1.0, Ratio(tn, tn + fp))
VEXA_SCORE(FpRate, -2.0, -1.0, Ratio(fp, tn + fp))
VEXA_SCORE(FnRate, -2.0, -1.0, Ratio(fn, tp + fn))
VEXA_SCORE(Precision, -2.0, -1.0, Ratio(tp, tp + fp))
VEXA_SCORE(NegPredVal, -2.0, -1.0, Ratio(tn, tn + fn))
VEXA_SCORE(ThreatScore, -2.0, -1.0, Ratio(tp, tp + fn + fp))
VEXA_SCORE(F1Score, -2.0, -1.0, F1Of(tp, fp, fn))
VEXA_SCORE(Accuracy, -2.0, -1.0, AccuracyOf(tp, fp, tn, fn))
VEXA_SCORE(Informedness, -3.0, -2.0, InformednessOf(tp, fp, tn, fn))
VEXA_SCORE(MatthewsCorr, -2.0, -3.0, MatthewsOf(tp, fp, tn, fn))

#undef VEXA_SCORE

double TCFEvaluator::UncertCoeff() const {
  switch (ScoreState()) {
    case 1:
      return -2.0;
    case 2:
      return -1.0;
    default:
      break;
  }
  const double tp = Ftp, fp = Ffp, tn = Ftn, fn = Ffn;
  const double All = tp + fp + tn + fn;
  const double HPred = Entropy({tp + fp, fn + tn}, All);
  const double HAct = Entropy({tp + fn, fp + tn}, All);
  const double HJoint = Entropy({tp, tn, fp, fn}, All);
  // Symmetric uncertainty 2·I/(H(pred) + H(act)) with mutual information I = H(pred) + H(act) −
  // H(joint). The 1e−15 term turns a matrix with a single nonzero cell, or an empty one, into 0
  // instead of 0/0.
  return 2.0 * (HPred + HAct - HJoint) / (HPred + HAct + 1e-15);
}

// Returns −1 for a truth vector that is not two-valued, −3 for unequal lengths and −2 when a class
// is empty. Each threshold output is written only when its scan found a positive best; the stored
// confusion counts become those of the last scanned threshold.
int32_t TCFEvaluator::OptimizeThresholds(TDouble2DArray& ROCCoords, int32_t& BestROC, double& AUC,
                                         double& ThreshMMC, double& ThreshAccuracy,
                                         double& ThreshInformedness) {
  SortEstimated();
  if (!IsDicho()) {
    return -1;
  }
  if (FTrueVec.size() != FEstVec.size()) {
    return -3;
  }
  const size_t n = FEstVec.size();
  const double Positive = FDichoV2;
  int64_t N1 = 0;
  for (double t : FTrueVec) {
    N1 += t == Positive ? 1 : 0;
  }
  const int64_t N0 = static_cast<int64_t>(n) - N1;
  // An empty class would divide by zero in fpr or tpr.
  if (N0 == 0 || N1 == 0) {
    return -2;
  }
  const TSortedEstimates S{FEstVec.data(), FTrueVec.data(), n, Positive, N0, N1};
  size_t NrRuns = 0;
  for (size_t i = 0; i < n; ++i) {
    // Counts runs the same way RocCurve walks them, so Roc gets one row per run plus the end
    // point.
    NrRuns += (i + 1 == n || !SameRun(S.Est[i + 1], S.Est[i])) ? 1 : 0;
  }
  TDouble2DArray Roc = NewStorage<EVexaStatisError, TDouble2DArray>(*this, {NrRuns + 1, 3});
  int32_t Best = 0;
  const double Area = RocCurve(S, Roc, Best);

  TThresholdCounts Counts(S);
  const TThresholdScan Scan = ScanThresholds(S, FEstVec, Counts);
  // The confusion matrix of the last threshold (the first one when none was
  // scanned; with only NaN estimates a NaN threshold, nothing positive).
  const double t = Scan.Last;
  // Repeats the last scan step's t, so it changes nothing unless no step was scanned.
  Counts.MoveTo(t);
  Ftp = static_cast<int32_t>(Counts.Tp());
  Ffp = static_cast<int32_t>(Counts.Fp());
  Ffn = static_cast<int32_t>(N1 - Counts.Tp());
  Ftn = static_cast<int32_t>(N0 - Counts.Fp());
  FCFThresh = t;

  // The swap hands the new table to the caller, and the caller's old rows are dropped with Roc at
  // return.
  ROCCoords.swap(Roc);
  BestROC = Best;
  AUC = Area;
  if (Scan.ByMCC.Found) {
    ThreshMMC = Scan.ByMCC.Result;
  }
  if (Scan.ByAccuracy.Found) {
    ThreshAccuracy = Scan.ByAccuracy.Result;
  }
  if (Scan.ByInformedness.Found) {
    ThreshInformedness = Scan.ByInformedness.Result;
  }
  return 0;
}

}  // namespace vexa
