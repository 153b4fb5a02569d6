#pragma once
/// @file
/// Unit Vexa_statis: evaluation of two-class classifiers and cross-validation.
///
/// TCFEvaluator holds the true classes and the continuous estimates of n
/// objects, builds confusion matrices, scores, the ROC curve with its area
/// and the best thresholds. TCrossValidator runs a repeated random hold-out
/// validation of a model the application builds through events. The free
/// functions score a confusion matrix given by its counts. Counts are
/// combined in doubles or 64 bits, so large counts do not overflow.
/// docs/STATISTICS.md has an example.

#include <cstdint>
#include <functional>
#include <memory>

#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"

namespace vexa {

// --------------------------------------------------------- free functions

/// (tp + tn)/(tp + fp + tn + fn); 0 when the total is ≤ 0.
VEXA_API double CFAccuracy(int32_t tp, int32_t fp, int32_t tn, int32_t fn);
/// 2tp/(2tp + fp + fn); 0 when the divisor is ≤ 0.
VEXA_API double CFF1Score(int32_t tp, int32_t fp, int32_t tn, int32_t fn);
/// Matthews correlation (tp·tn − fp·fn)/√((tp + fp)(tp + fn)(fp + tn)(tn + fn));
/// 0 when the product under the root is ≤ 0.
VEXA_API double CFMatthewsCorr(int32_t tp, int32_t fp, int32_t tn, int32_t fn);
/// tp/(tp + fn) + tn/(fp + tn) − 1, each ratio 0 when its divisor is 0.
VEXA_API double CFInformedness(int32_t tp, int32_t fp, int32_t tn, int32_t fn);

/// Counts of class ClassIx in a square multi-class confusion table stored as
/// Elem(column, row), 1-based: tp = (c, c), a = rest of column c, b = rest of
/// row c, tn = everything else (sums in 64 bits, results saturated to 32
/// bits). Status: 0; −1 for nullptr; −2 ClassIx outside 1…columns; −1 not
/// square. The outputs are written only for status 0.
VEXA_API int32_t ExtractClassifPerformance(int32_t ClassIx, const TIntMatrix* ConfMat, int32_t& tp, int32_t& a,
                                           int32_t& tn, int32_t& b);
/// The same for a table T[column][row], 0-based: −1 when ragged, empty or
/// not square, except that a table with exactly one column more than rows
/// gives −3 and is still evaluated; then −2 for ClassIx outside 0…rows − 1.
/// The outputs are written for status 0 and −3.
VEXA_API int32_t ExtractClassifPerformance(int32_t ClassIx, const TInt2DArray& ConfMat, int32_t& tp, int32_t& a,
                                           int32_t& tn, int32_t& b);

// ----------------------------------------------------------- TCFEvaluator

/// Evaluator of a two-class classifier.
///
/// The true values must take exactly two values V1 < V2 (the dichotomy);
/// V2 is the positive class. An object is predicted positive when its
/// estimate is ≥ the threshold; a NaN estimate never is. Sorting (done by
/// CalcConfusionMatrix and OptimizeThresholds when needed) puts the objects
/// in falling order of their estimates, NaN last, and reorders what
/// TrueData and EstimData return.
class VEXA_API TCFEvaluator : public TComponent {
public:
  /// One object, true value and estimate 0.
  explicit TCFEvaluator(TComponent* AOwner);

  /// The common length of the two arrays; −1 when they differ.
  int32_t NData() const;
  /// Resizes both arrays (new objects 0) for Value > 0, otherwise nothing;
  /// clears the sorted state. Raises EVexaStatisError "Component
  /// \"<Name>\": not enough memory on heap" when the storage cannot be had.
  void SetNData(int32_t Value);
  /// True value of object ix (1-based); 0 outside.
  double TrueData(int32_t ix) const;
  /// Ignored outside 1…length.
  void SetTrueData(int32_t ix, double Value);
  /// Estimate of object ix (1-based); 0 outside.
  double EstimData(int32_t ix) const;
  /// Ignored outside 1…length; clears the sorted state.
  void SetEstimData(int32_t ix, double Value);

  /// The two class values, DichoV1 < DichoV2 (both 0 when the true values
  /// are not dichotomous).
  ///@{
  double DichoV1() const;
  double DichoV2() const;
  ///@}
  /// Threshold of the last confusion matrix.
  double Threshold() const { return FCFThresh; }

  /// The true values become column Col of SrcMat. 0; −1 for nullptr or Col
  /// outside 1…columns; −2 when the copied values are not dichotomous.
  int32_t CopyTrueFromMatrix(int32_t Col, const TMatrix* SrcMat);
  /// The estimates become column Col of SrcMat. 0; −1 for nullptr or Col
  /// outside 1…columns.
  int32_t CopyEstFromMatrix(int32_t Col, const TMatrix* SrcMat);
  /// True when the true values take exactly two values; v1 < v2 are they
  /// (both 0 otherwise).
  bool GetActualDichoValues(double& v1, double& v2) const;

  /// Confusion matrix for CFThresh (sorting first when needed). 0; −2 not
  /// dichotomous; −1 lengths differ.
  int32_t CalcConfusionMatrix(double CFThresh);
  /// The counts and threshold of the last confusion matrix. 0; −2 not
  /// dichotomous; −1 not sorted (no current confusion matrix).
  int32_t GetConfMatValues(int32_t& tp, int32_t& fp, int32_t& tn, int32_t& fn, double& Thresh) const;

  // Scores of the last confusion matrix; a zero divisor gives 0. When the
  // data are not ready they return a code: not dichotomous −2, not sorted −1;
  // except Informedness (−3, −2) and MatthewsCorr (−2, −3).
  /// tp/(tp + fn); 0 on a zero divisor; −2 not dichotomous, −1 not sorted.
  double TpRate() const;
  /// tn/(tn + fp); 0 on a zero divisor; −2 not dichotomous, −1 not sorted.
  double TnRate() const;
  /// fp/(tn + fp); 0 on a zero divisor; −2 not dichotomous, −1 not sorted.
  double FpRate() const;
  /// fn/(tp + fn); 0 on a zero divisor; −2 not dichotomous, −1 not sorted.
  double FnRate() const;
  /// tp/(tp + fp); 0 on a zero divisor; −2 not dichotomous, −1 not sorted.
  double Precision() const;
  /// tn/(tn + fn); 0 on a zero divisor; −2 not dichotomous, −1 not sorted.
  double NegPredVal() const;
  /// tp/(tp + fn + fp); 0 on a zero divisor; −2 not dichotomous, −1 not sorted.
  double ThreatScore() const;
  /// 2tp/(2tp + fp + fn) (CFF1Score); −2 not dichotomous, −1 not sorted.
  double F1Score() const;
  /// (tp + tn)/all (CFAccuracy); −2 not dichotomous, −1 not sorted.
  double Accuracy() const;
  /// TpRate + TnRate − 1; −3 not dichotomous, −2 not sorted.
  double Informedness() const;
  /// Matthews correlation (CFMatthewsCorr); −2 not dichotomous, −3 not sorted.
  double MatthewsCorr() const;
  /// Symmetric uncertainty coefficient 2·(Hp + Ha − Hj)/(Hp + Ha + 1e−15),
  /// natural logarithms, cells with a count < 1 left out.
  double UncertCoeff() const;

  /// Comb sort into falling order of the estimates (NaN last), the true
  /// values moved along. 0; −1 when the lengths differ.
  int32_t SortEstimated();

  /// ROC curve, its area and the best thresholds.
  ///
  /// Each run of equal estimates (all NaN estimates form one run) is one
  /// step of the curve: ROCCoords[point] = {false-positive rate, true-positive
  /// rate, estimate} after the run's last object, in falling order of the
  /// estimates, followed by the point {1, 1, smallest estimate}. BestROC is
  /// the 0-based point where |fp rate − tp rate| first reaches its maximum.
  /// AUC sums one trapezoid per run (a constant classifier gives 0.5).
  /// Thresholds from min − 5·step to max + 5·step in steps of (max −
  /// min)/100 (at most 200 thresholds; the scan also ends when a step no
  /// longer changes the threshold) give ThreshMMC, ThreshAccuracy and
  /// ThreshInformedness: where the score is largest (the mean of the last
  /// plateau of the largest value), left unchanged when no score exceeds 0.
  /// The confusion matrix of the last threshold remains. Status: 0; −1 not
  /// dichotomous; −3 lengths differ; −2 no positive or no negative object.
  /// The outputs are written only for status 0.
  int32_t OptimizeThresholds(TDouble2DArray& ROCCoords, int32_t& BestROC, double& AUC, double& ThreshMMC,
                             double& ThreshAccuracy, double& ThreshInformedness);

private:
  /// Recomputes the dichotomy when the true values changed since.
  void UpdateDicho() const;
  bool IsDicho() const;
  /// Status of the scores: 0 ready, 1 not dichotomous, 2 not sorted.
  int32_t ScoreState() const;

  TDoubleArray FTrueVec;
  TDoubleArray FEstVec;
  bool FIsSorted = false;
  int32_t Ftp = 0;
  int32_t Ffp = 0;
  int32_t Ftn = 0;
  int32_t Ffn = 0;
  double FCFThresh = 0.0;
  // The dichotomy, recomputed lazily after writes of true values.
  mutable bool FDichoValid = false;
  mutable bool FIsDicho = false;
  mutable double FDichoV1 = 0.0;
  mutable double FDichoV2 = 0.0;
};

// ---------------------------------------------------------- TCrossValidator

/// Asks the application to build a model from the training rows ObjectList
/// (1-based, ascending); the handler sets Success when it did.
using TOnModelCreateRequestEvent =
    std::function<void(TObject* Sender, int32_t PercentDone, const TIntArray& ObjectList, bool& Success)>;
/// Asks the application to apply the model to one row of predictors. Response
/// and Thresh arrive sized to the number of response columns; the handler
/// writes the model's response and the classification threshold per column.
using TOnModelApplyRequestEvent = std::function<void(TObject* Sender, int32_t PercentDone,
                                                     const TDoubleArray& Predictors, TDoubleArray& Response,
                                                     TDoubleArray& Thresh)>;

/// Repeated random hold-out validation: test sets of SizeTestSet rows are
/// drawn until every row was tested once; per response column the squared
/// prediction errors and the confusion counts (a response y = 1 is positive,
/// any other negative; a positive object counts as tp when the model's
/// response is strictly above its threshold, a negative one as tn when it is
/// strictly below, so a response equal to the threshold counts as an error
/// either way) are summed.
///
/// XMat and YMat are not owned (the two empty matrices the constructor makes
/// are); a freed matrix reads as missing.
class VEXA_API TCrossValidator : public TComponent {
public:
  /// Test sets of 2 rows; XMat and YMat its own empty matrices; no results.
  explicit TCrossValidator(TComponent* AOwner);
  ~TCrossValidator() override;

  /// Rows per test set, initially 2.
  ///@{
  int32_t SizeTestSet() const { return FTestSize; }
  /// Values below 1 are stored as 1.
  void SetSizeTestSet(int32_t Value);
  ///@}
  /// The predictors, one row per object (not owned; watched, nullptr once
  /// freed).
  ///@{
  TMatrix* XMat() const { return FXMat; }
  void SetXMat(TMatrix* Value);
  ///@}
  /// The responses, one column per response and one row per object (not
  /// owned; watched, nullptr once freed).
  ///@{
  TMatrix* YMat() const { return FYMat; }
  void SetYMat(TMatrix* Value);
  ///@}
  /// True while Execute runs.
  bool IsExecuting() const { return FIsRunning; }

  /// Runs the validation. Raises EVexaStatisError, checked in this order:
  /// "TCrossValidator.Execute: data matrix not assigned", "TCrossValidator.
  /// Execute: number of rows of XMat and YMat not equal", "TCrossValidator:
  /// OnModelApplyRequest event is not assigned", "TCrossValidator:
  /// OnModelCreateRequest event is not assigned"; during the run
  /// "TCrossValidator.Execute: response or threshold array too short" when
  /// the apply handler shortened Response or Thresh. Exceptions of the
  /// handlers pass on; IsExecuting is false after every exit.
  ///
  /// SizeTestSet above rows/2 + 1 is reduced to it (and kept). False when
  /// OnCheckAbort set its flag or 100 model creations in a row failed: all
  /// results then read −1. A call from inside a handler returns false and
  /// changes nothing.
  bool Execute();

  // Results per response column ix (1-based; 0 outside 1…columns or before
  // the first run; −1 after an aborted run).
  /// √(Σ squared prediction errors / rows); 0 outside or before the first
  /// run, −1 after an aborted run.
  double RMSEP(int32_t ix) const;
  /// CFAccuracy, CFF1Score, CFMatthewsCorr of the summed counts; 0 outside
  /// or before the first run, −1 after an aborted run.
  ///@{
  double Accuracy(int32_t ix) const;
  double F1Score(int32_t ix) const;
  double MatthewsCorr(int32_t ix) const;
  ///@}
  /// The summed true-positive, true-negative, false-positive and
  /// false-negative counts; 0 outside or before the first run, −1 after an
  /// aborted run.
  ///@{
  int32_t TPCnt(int32_t ix) const;
  int32_t TNCnt(int32_t ix) const;
  int32_t FPCnt(int32_t ix) const;
  int32_t FNCnt(int32_t ix) const;
  ///@}
  /// tp/(tp + fn), 0 on a zero divisor.
  double TPRate(int32_t ix) const;
  /// fp/(tn + fp), 1 on a zero divisor.
  double FPRate(int32_t ix) const;
  /// tn/(tn + fp), 0 on a zero divisor.
  double TNRate(int32_t ix) const;
  /// fn/(tp + fn), 1 on a zero divisor.
  double FNRate(int32_t ix) const;

  /// Builds a model from the training rows (required by Execute).
  TOnModelCreateRequestEvent OnModelCreateRequest;
  /// Applies the model to one test row (required by Execute).
  TOnModelApplyRequestEvent OnModelApplyRequest;
  /// Asked after each tested row and each failed model creation; setting
  /// Abort ends Execute with false.
  TOnCheckAbortEvent OnCheckAbort;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  /// Watches Value unless it is one of the own matrices.
  void Attach(TMatrix*& Field, TMatrix* Value);
  /// True when ix is a result column of the last completed run.
  bool HasResult(int32_t ix) const { return ix >= 1 && ix <= FNrResults; }
  /// Fills FPress and the counters with −1 and marks the results as aborted.
  void FillAborted(int32_t NrResp);

  int32_t FTestSize = 2;
  std::unique_ptr<TVector> FPress;
  std::unique_ptr<TIntVector> FTPCnt;
  std::unique_ptr<TIntVector> FFPCnt;
  std::unique_ptr<TIntVector> FTNCnt;
  std::unique_ptr<TIntVector> FFNCnt;
  std::unique_ptr<TMatrix> FOwnXMat;
  std::unique_ptr<TMatrix> FOwnYMat;
  TMatrix* FXMat = nullptr;
  TMatrix* FYMat = nullptr;
  bool FIsRunning = false;
  bool FAborted = false;
  /// Response columns and rows of the last completed (or aborted) run.
  int32_t FNrResults = 0;
  int32_t FNrRows = 0;
};

}  // namespace vexa
