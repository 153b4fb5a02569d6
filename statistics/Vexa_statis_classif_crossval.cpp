// Repeated random hold-out validation of a model built by the application.

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_dstruct.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_random.h"
#include "statistics/Vexa_statis_classif.h"

namespace vexa {

namespace {

/// After this many failed model creations in a row the run stops as aborted.
constexpr int32_t kMaxFailedRounds = 100;

/// Clears a flag on every exit, exceptions included.
class TRunningFlag {
public:
  explicit TRunningFlag(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TRunningFlag() { FFlag = false; }
  TRunningFlag(const TRunningFlag&) = delete;
  TRunningFlag& operator=(const TRunningFlag&) = delete;

private:
  bool& FFlag;
};

/// Per-column counts of one run.
struct TColumnCounts {
  double Press = 0.0;
  int32_t tp = 0;
  int32_t fp = 0;
  int32_t tn = 0;
  int32_t fn = 0;
};

/// Draws the next test set of up to TestSize rows (bits 1 … r) that Used
/// does not hold yet, at random while more rows remain than that, else all
/// the rest; marks them in Used and TestSet. Returns their number.
int32_t DrawTestSet(int32_t r, int32_t TestSize, int32_t NrUsed, TBitFld& Used, TBitFld& TestSet) {
  TestSet.Clear();
  if (TestSize < r - NrUsed) {
    for (int32_t k = 0; k < TestSize; ++k) {
      int32_t j = 1 + vexa::Random(r);
      while (Used.GetBit(j)) {
        j = j == r ? 1 : j + 1;
      }
      Used.SetBit(j, true);
      TestSet.SetBit(j, true);
    }
    return TestSize;
  }
  int32_t NrInTest = 0;
  for (int32_t j = 1; j <= r; ++j) {
    if (!Used.GetBit(j)) {
      Used.SetBit(j, true);
      TestSet.SetBit(j, true);
      ++NrInTest;
    }
  }
  return NrInTest;
}

/// The rows 1 … r outside the test set, the training rows of the model.
void TrainingRows(int32_t r, const TBitFld& TestSet, TIntArray& ObjectList) {
  ObjectList.clear();
  for (int32_t j = 1; j <= r; ++j) {
    if (!TestSet.GetBit(j)) {
      ObjectList.push_back(j);
    }
  }
}

/// Adds one test row's squared errors and its confusion counts: a row of
/// class 1 (y = 1) is a true positive above the threshold, others are true
/// negatives below it.
void TallyTestRow(const TMatrix& YMat, int32_t Row, const TDoubleArray& Response, const TDoubleArray& Thresh,
                  std::vector<TColumnCounts>& Counts) {
  for (size_t k = 0; k < Counts.size(); ++k) {
    const double y = YMat.Elem(static_cast<int32_t>(k + 1), Row);
    const double e = Response[k] - y;
    TColumnCounts& Col = Counts[k];
    Col.Press += e * e;
    if (y == 1.0) {
      ++(Thresh[k] < Response[k] ? Col.tp : Col.fn);
    } else {
      ++(Thresh[k] > Response[k] ? Col.tn : Col.fp);
    }
  }
}

}  // namespace

TCrossValidator::TCrossValidator(TComponent* AOwner)
    : TComponent(AOwner),
      FPress(std::make_unique<TVector>(nullptr)),
      FTPCnt(std::make_unique<TIntVector>(nullptr)),
      FFPCnt(std::make_unique<TIntVector>(nullptr)),
      FTNCnt(std::make_unique<TIntVector>(nullptr)),
      FFNCnt(std::make_unique<TIntVector>(nullptr)),
      FOwnXMat(std::make_unique<TMatrix>(nullptr)),
      FOwnYMat(std::make_unique<TMatrix>(nullptr)),
      FXMat(FOwnXMat.get()),
      FYMat(FOwnYMat.get()) {}

TCrossValidator::~TCrossValidator() {
  // The base destructor tells the watched matrices; nothing else to undo.
  FXMat = nullptr;
  FYMat = nullptr;
}

void TCrossValidator::SetSizeTestSet(int32_t Value) { FTestSize = Value < 1 ? 1 : Value; }

void TCrossValidator::Attach(TMatrix*& Field, TMatrix* Value) {
  if (Field == Value) {
    return;
  }
  TMatrix* Old = Field;
  Field = Value;
  // Stop watching the old matrix unless the other slot still holds it.
  if (Old != nullptr && Old != FOwnXMat.get() && Old != FOwnYMat.get() && Old != FXMat && Old != FYMat) {
    RemoveFreeNotification(Old);
  }
  if (Value != nullptr && Value != FOwnXMat.get() && Value != FOwnYMat.get()) {
    FreeNotification(Value);
  }
}

void TCrossValidator::SetXMat(TMatrix* Value) { Attach(FXMat, Value); }

void TCrossValidator::SetYMat(TMatrix* Value) { Attach(FYMat, Value); }

void TCrossValidator::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || AComponent == nullptr) {
    return;
  }
  if (AComponent == FXMat) {
    FXMat = nullptr;
  }
  if (AComponent == FYMat) {
    FYMat = nullptr;
  }
}

void TCrossValidator::FillAborted(int32_t NrResp) {
  FPress->Resize(NrResp);
  FPress->Fill(-1.0);
  for (TIntVector* v : {FTPCnt.get(), FFPCnt.get(), FTNCnt.get(), FFNCnt.get()}) {
    v->Resize(NrResp);
    v->Fill(-1);
  }
  FAborted = true;
}

bool TCrossValidator::Execute() {
  if (FIsRunning) {
    return false;  // called from a handler of the running validation
  }
  if (FXMat == nullptr || FYMat == nullptr) {
    throw EVexaStatisError(RoutineMessage("TCrossValidator.Execute", "data matrix not assigned"));
  }
  if (FXMat->NrOfRows() != FYMat->NrOfRows()) {
    throw EVexaStatisError(RoutineMessage("TCrossValidator.Execute", "number of rows of XMat and YMat not equal"));
  }
  if (!OnModelApplyRequest) {
    throw EVexaStatisError(RoutineMessage("TCrossValidator", "OnModelApplyRequest event is not assigned"));
  }
  if (!OnModelCreateRequest) {
    throw EVexaStatisError(RoutineMessage("TCrossValidator", "OnModelCreateRequest event is not assigned"));
  }
  const int32_t r = FXMat->NrOfRows();
  const int32_t c = FYMat->NrOfColumns();
  const int32_t p = FXMat->NrOfColumns();
  if (FTestSize > r / 2 + 1) {
    FTestSize = r / 2 + 1;
  }
  const int32_t TestSize = FTestSize;

  // Bits 1…r; bit 0 unused.
  TBitFld Used(r + 1);
  TBitFld TestSet(r + 1);
  std::vector<TColumnCounts> Counts = NewStorage<EVexaStatisError, std::vector<TColumnCounts>>(*this, {c});
  TDoubleArray Predictors = NewStorage<EVexaStatisError, TDoubleArray>(*this, {p});
  TDoubleArray Response;
  TDoubleArray Thresh;
  TIntArray ObjectList;
  ObjectList.reserve(static_cast<size_t>(r));
  FPress->Resize(c);
  FPress->Fill(0.0);
  for (TIntVector* v : {FTPCnt.get(), FFPCnt.get(), FTNCnt.get(), FFNCnt.get()}) {
    v->Resize(c);
    v->Fill(0);
  }
  FNrResults = 0;
  FNrRows = r;
  FAborted = false;

  bool Aborted = false;
  {
    TRunningFlag Running(FIsRunning);
    auto AbortRequested = [this] {
      bool Abort = false;
      if (OnCheckAbort) {
        OnCheckAbort(this, Abort);
      }
      return Abort;
    };
    auto PercentDone = [r](int64_t Tested) {
      return RoundToInt32(100.0 * static_cast<double>(Tested) / static_cast<double>(r));
    };
    int32_t NrUsed = 0;
    int64_t NrTested = 0;
    int32_t FailedInRow = 0;
    while (NrUsed < r && !Aborted) {
      // a. the test set
      const int32_t NrInTest = DrawTestSet(r, TestSize, NrUsed, Used, TestSet);
      NrUsed += NrInTest;
      // b. the model from the other rows
      TrainingRows(r, TestSet, ObjectList);
      bool Success = false;
      OnModelCreateRequest(this, PercentDone(NrTested), ObjectList, Success);
      if (!Success) {
        // d. the test rows go back to the pool and are drawn again
        Used.CombineWith(TestSet, loAndNot);
        NrUsed -= NrInTest;
        ++FailedInRow;
        if (AbortRequested() || FailedInRow >= kMaxFailedRounds) {
          Aborted = true;
        }
        continue;
      }
      FailedInRow = 0;
      // c. the model applied to each test row
      for (int32_t j = 1; j <= r && !Aborted; ++j) {
        if (!TestSet.GetBit(j)) {
          continue;
        }
        ++NrTested;
        if (FXMat == nullptr || FYMat == nullptr) {
          throw EVexaStatisError(RoutineMessage("TCrossValidator.Execute", "data matrix not assigned"));
        }
        for (int32_t k = 0; k < p; ++k) {
          Predictors[static_cast<size_t>(k)] = FXMat->Elem(k + 1, j);
        }
        Response.assign(static_cast<size_t>(c), 0.0);
        Thresh.assign(static_cast<size_t>(c), 0.0);
        OnModelApplyRequest(this, PercentDone(NrTested), Predictors, Response, Thresh);
        if (Response.size() < static_cast<size_t>(c) || Thresh.size() < static_cast<size_t>(c)) {
          throw EVexaStatisError(
              RoutineMessage("TCrossValidator.Execute", "response or threshold array too short"));
        }
        if (FYMat == nullptr) {
          throw EVexaStatisError(RoutineMessage("TCrossValidator.Execute", "data matrix not assigned"));
        }
        TallyTestRow(*FYMat, j, Response, Thresh, Counts);
        if (AbortRequested()) {
          Aborted = true;
        }
      }
    }
  }
  if (Aborted) {
    FillAborted(c);
  } else {
    for (int32_t k = 1; k <= c; ++k) {
      const TColumnCounts& Col = Counts[static_cast<size_t>(k - 1)];
      FPress->SetElem(k, Col.Press);
      FTPCnt->SetElem(k, Col.tp);
      FFPCnt->SetElem(k, Col.fp);
      FTNCnt->SetElem(k, Col.tn);
      FFNCnt->SetElem(k, Col.fn);
    }
  }
  FNrResults = c;
  return !Aborted;
}

// ---------------------------------------------------------------- results

double TCrossValidator::RMSEP(int32_t ix) const {
  if (!HasResult(ix)) {
    return 0.0;
  }
  if (FAborted) {
    return -1.0;
  }
  return std::sqrt(FPress->Elem(ix) / static_cast<double>(FNrRows));
}

int32_t TCrossValidator::TPCnt(int32_t ix) const { return HasResult(ix) ? FTPCnt->Elem(ix) : 0; }
int32_t TCrossValidator::TNCnt(int32_t ix) const { return HasResult(ix) ? FTNCnt->Elem(ix) : 0; }
int32_t TCrossValidator::FPCnt(int32_t ix) const { return HasResult(ix) ? FFPCnt->Elem(ix) : 0; }
int32_t TCrossValidator::FNCnt(int32_t ix) const { return HasResult(ix) ? FFNCnt->Elem(ix) : 0; }

#define VEXA_CV_SCORE(Name, Expr)                                     \
  double TCrossValidator::Name(int32_t ix) const {                    \
    if (!HasResult(ix)) {                                             \
      return 0.0;                                                     \
    }                                                                 \
    if (FAborted) {                                                   \
      return -1.0;                                                    \
    }                                                                 \
    const int32_t tp = FTPCnt->Elem(ix), fp = FFPCnt->Elem(ix);       \
    const int32_t tn = FTNCnt->Elem(ix), fn = FFNCnt->Elem(ix);       \
    static_cast<void>(tp), static_cast<void>(fp);                     \
    static_cast<void>(tn), static_cast<void>(fn);                     \
    return Expr;                                                      \
  }

namespace {
/// Num/(Num + Other) in doubles; Zero when the divisor is 0.
double Rate(int32_t Num, int32_t Other, double Zero) {
  const double Div = static_cast<double>(Num) + static_cast<double>(Other);
  return Div == 0.0 ? Zero : static_cast<double>(Num) / Div;
}
}  // namespace

VEXA_CV_SCORE(Accuracy, CFAccuracy(tp, fp, tn, fn))
VEXA_CV_SCORE(F1Score, CFF1Score(tp, fp, tn, fn))
VEXA_CV_SCORE(MatthewsCorr, CFMatthewsCorr(tp, fp, tn, fn))
VEXA_CV_SCORE(TPRate, Rate(tp, fn, 0.0))
VEXA_CV_SCORE(TNRate, Rate(tn, fp, 0.0))
VEXA_CV_SCORE(FPRate, Rate(fp, tn, 1.0))
VEXA_CV_SCORE(FNRate, Rate(fn, tp, 1.0))

#undef VEXA_CV_SCORE

}  // namespace vexa
