// The memory-based learner: settings, distances, neighbour lists, the four
// local models and the contingency table of neighbours. The model files
// are in Vexa_membl_files.cpp.

#include "learning/Vexa_membl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "analysis/Vexa_regression.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_storage.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_intmath.h"

namespace vexa {

namespace {

// Distance given to unused slots of a neighbour list, so they sort after every listed row.
constexpr double kLargest = std::numeric_limits<double>::max();

// Only attributes 1 and 2 name a type; any other attribute reads as mblVarIgnore in GetVarType.
bool ValidVarTypeOrdinal(int32_t v) { return v == mblVarIndep || v == mblVarTarget; }

/// A row at a finite distance.
struct TCandidate {
  double Dist;
  int32_t Row;
};

/// Order of a neighbour list: nearer first; among equal distances the later
/// row first (the order of inserting each row before the first entry that
/// is not nearer).
bool Nearer(const TCandidate& a, const TCandidate& b) {
  // A strict weak ordering, as nth_element and sort need; e.g. rows 4 and 7 both at 2.0 list as 7,
  // then 4.
  return a.Dist < b.Dist || (a.Dist == b.Dist && a.Row > b.Row);
}

/// The 100-slot list of the nearest candidates; unused slots hold row 0 and
/// the largest double. Reorders Cands.
void SelectNearest(std::vector<TCandidate>& Cands, TIntArray& NearIx, TDoubleArray& NearDist) {
  const size_t Slots = static_cast<size_t>(kMBLNumSlots);
  NearIx.assign(Slots, 0);
  NearDist.assign(Slots, kLargest);
  // m is how many slots get filled; slots from m onward keep row 0 and kLargest.
  const size_t m = std::min(Cands.size(), Slots);
  if (m == 0) {
    // Needed because Mid − 1 below would point before the first candidate.
    return;
  }
  const auto Mid = Cands.begin() + static_cast<std::ptrdiff_t>(m);
  if (Cands.size() > m) {
    // With more than 100 candidates, this moves the m nearest to the front, so only those m are
    // sorted; with 100 or fewer, all are sorted directly.
    std::nth_element(Cands.begin(), Mid - 1, Cands.end(), Nearer);
  }
  std::sort(Cands.begin(), Mid, Nearer);
  for (size_t s = 0; s < m; ++s) {
    NearIx[s] = Cands[s].Row;
    NearDist[s] = Cands[s].Dist;
  }
}

/// Scaling of one independent column.
struct TScale {
  bool Active = false;  ///< standardised
  bool Divide = false;  ///< standard deviation not 0
  double Mean = 0.0;
  double StdDev = 1.0;
  double Apply(double x) const {
    if (!Active) {
      return x;
    }
    x -= Mean;
    // A constant column (standard deviation 0) is only centred, so every row becomes 0 and the
    // query its offset from the mean.
    return Divide ? x / StdDev : x;
  }
};

/// The independent columns of the model data, scaled when standardised,
/// contiguous per column: distances of one object to every row are summed
/// column by column, which keeps each row's sum in column order.
class TDistanceSpace {
public:
  TDistanceSpace(const TDataTable& Table, const TMatrix& MeanVar, const std::vector<int32_t>& IndepCols,
                 TMBLDistMode Mode, TMBLScalingMode Scaling)
      : FSquares(Mode != mblDistManhattan), FNumRows(static_cast<size_t>(Table.NrOfRows())) {
    const TMatrix& Data = *Table.NumericData();
    // The reserve keeps FScaled from reallocating while FCols holds spans into its elements.
    FScaled.reserve(IndepCols.size());
    for (const int32_t c : IndepCols) {
      const auto Rows = static_cast<size_t>(Data.NrOfRows());
      // The numeric cells are taken column by column, column c starting at (c − 1)·rows; unscaled
      // columns stay views into the table, which must not change while the space is in use.
      std::span<const double> Column = Data.Cells().subspan(static_cast<size_t>(c - 1) * Rows, Rows);
      TScale Sc;
      if (Scaling == mblStandardized) {
        Sc.Active = true;
        Sc.Mean = MeanVar.Elem(c, 1);
        // Row 2 of MeanVar holds the variance, so its square root is the column's standard
        // deviation.
        Sc.StdDev = std::sqrt(MeanVar.Elem(c, 2));
        Sc.Divide = Sc.StdDev != 0.0;
        std::vector<double> S(Column.size());
        for (size_t r = 0; r < Column.size(); ++r) {
          S[r] = Sc.Apply(Column[r]);
        }
        FScaled.push_back(std::move(S));
        // The span now views the scaled copy owned by FScaled instead of the table.
        Column = FScaled.back();
      }
      FCols.push_back(Column);
      FScale.push_back(Sc);
    }
  }

  /// Dist[r − 1] := distance of the object (its independent values in
  /// column order, unscaled) to row r.
  void Distances(const double* Query, std::vector<double>& Dist) const {
    // Zeroed first because each column's term is added in turn.
    Dist.assign(FNumRows, 0.0);
    double* A = Dist.data();
    const size_t n = FNumRows;
    for (size_t j = 0; j < FCols.size(); ++j) {
      const double q = FScale[j].Apply(Query[j]);
      const double* B = FCols[j].data();
      // Euclidean and Mahalanobis both take this squared branch; only Manhattan sums absolute
      // differences.
      if (FSquares) {
        for (size_t r = 0; r < n; ++r) {
          const double d = q - B[r];
          A[r] += d * d;
        }
      } else {
        for (size_t r = 0; r < n; ++r) {
          A[r] += std::fabs(q - B[r]);
        }
      }
    }
    if (FSquares) {
      for (size_t r = 0; r < n; ++r) {
        // Example: column differences 3 and 4 give 9 + 16 = 25, distance 5. A NaN cell makes the
        // row's distance NaN, and callers drop that row.
        A[r] = std::sqrt(A[r]);
      }
    }
  }

private:
  bool FSquares;
  size_t FNumRows;
  std::vector<std::vector<double>> FScaled;
  std::vector<std::span<const double>> FCols;
  std::vector<TScale> FScale;
};

/// The standard deviation of the distances as TCurveFit::StdDevX gives it
/// for points entered in the same order: sums of the deviations from the
/// first value, √|(Σu² − (Σu)²/n)/(n − 1)|, 0 below three values.
class TSpread {
public:
  void Add(double x) {
    if (FCount == 0) {
      // Shifting by the first value keeps Σu² small when distances are large and close together,
      // which limits cancellation.
      FShift = x;
    }
    ++FCount;
    const double u = x - FShift;
    FSu += u;
    FSuu += u * u;
  }
  double StdDev() const {
    if (FCount < 3) {
      return 0.0;
    }
    const auto n = static_cast<double>(FCount);
    // Example: 10, 11, 12 give u = 0, 1, 2, Σu = 3, Σu² = 5, (5 − 9/3)/2 = 1, so 1.
    return std::sqrt(std::fabs((FSuu - FSu * FSu / n) / (n - 1)));
  }

private:
  int64_t FCount = 0;
  double FShift = 0.0;
  double FSu = 0.0;
  double FSuu = 0.0;
};

double Average(std::span<const double> v) {
  double Sum = 0.0;
  for (const double x : v) {
    Sum += x;
  }
  // Callers pass at least one value; an empty span would divide 0 by 0.
  return Sum / static_cast<double>(v.size());
}

/// Σ wᵢvᵢ / Σ wᵢ with wᵢ = exp(−(dᵢ/σ)²); the plain average when σ is 0 or
/// the weights sum to 0 or to no finite value.
double GaussWeighted(std::span<const double> v, std::span<const double> d, double Sigma) {
  if (Sigma == 0.0 || !std::isfinite(Sigma)) {
    return Average(v);
  }
  double SumW = 0.0, SumWV = 0.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double q = d[i] / Sigma;
    // d = σ gives weight e^−1 ≈ 0.37, d = 0 gives 1; when every distance is far beyond σ, all
    // weights underflow to 0 and the plain average is used.
    const double w = std::exp(-(q * q));
    SumW += w;
    SumWV += w * v[i];
  }
  if (SumW == 0.0 || !std::isfinite(SumW)) {
    return Average(v);
  }
  return SumWV / SumW;
}

/// The value with the most neighbours (itself included) closer than s; the
/// first of equal counts.
double Majority(std::span<const double> v, double s) {
  size_t Best = 0;
  size_t BestCount = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    size_t Count = 0;
    for (size_t j = 0; j < v.size(); ++j) {
      // The value counts itself, so every count is at least 1 and Best indexes a real value.
      // Example: v = {1, 1, 2}, s = 0.5 gives counts 2, 2, 1, so 1.
      Count += std::fabs(v[i] - v[j]) < s ? 1 : 0;
    }
    if (Count > BestCount) {
      Best = i;
      BestCount = Count;
    }
  }
  return v[Best];
}

}  // namespace

// ---------------------------------------------------------------- construction

TMemBasedLearner::TMemBasedLearner(TComponent* AOwner)
    : TComponent(AOwner),
      FModelName("undefined"),
      FMeanVarRange(std::make_unique<TMatrix>(nullptr)),
      FModelData(std::make_unique<TDataTable>(nullptr)) {
  // Ties the table's events to the learner, so edits mark the statistics stale.
  HookModelData();
}

TMemBasedLearner::~TMemBasedLearner() = default;

void TMemBasedLearner::HookModelData() {
  FModelData->OnChange = [this](TObject* Sender) { ModelDataChanged(Sender); };
  FModelData->OnPercentDone = [this](TObject* Sender, int32_t Percent) { ModelDataPercentDone(Sender, Percent); };
}

// Only flags staleness; the statistics are recomputed lazily on the next MeanVarRange call.
void TMemBasedLearner::ModelDataChanged(TObject* /*Sender*/) { FMeanVarStale = true; }

void TMemBasedLearner::ModelDataPercentDone(TObject* /*Sender*/, int32_t Percent) {
  if (OnPercentDone) {
    OnPercentDone(this, Percent);
  }
}

const TMatrix& TMemBasedLearner::MeanVarRange() const {
  const TDataTable& T = *FModelData;
  // A resize without a change of values also makes the statistics stale.
  if (FMeanVarStale || FMeanVarRange->NrOfColumns() != T.NrOfColumns() || FMeanVarRows != T.NrOfRows()) {
    const TMatrix& Data = *T.NumericData();
    const int32_t Nr = Data.NrOfRows();
    TMatrix Fresh(nullptr);
    Fresh.Resize(T.NrOfColumns(), 2);
    for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
      double Mean = 0.0, Variance = 0.0;
      // Mean and variance over column c from row 1 to the last row; element (c, 1) gets the mean
      // and (c, 2) the variance.
      Data.MeanVar(c, 1, c, Nr, Mean, Variance);
      Fresh.SetElem(c, 1, Mean);
      Fresh.SetElem(c, 2, Variance);
    }
    FMeanVarRange->Assign(Fresh);
    FMeanVarRows = T.NrOfRows();
    FMeanVarStale = false;
  }
  return *FMeanVarRange;
}

// ---------------------------------------------------------------- settings

void TMemBasedLearner::SetNumNearestNb(int32_t Value) {
  // Example: Value 5 with 3 rows gives 3; Value 0, or an empty table, gives 1. k is clamped
  // against the row count at set time only, so ApplyModel checks it again.
  int32_t k = std::min({Value, FModelData->NrOfRows(), kMBLNumSlots});
  FNumNearestNb = k < 1 ? 1 : k;
}

void TMemBasedLearner::SetLocalModel(TMBLLocalModel Value) {
  // The enumerations are unsigned, so an upper bound alone rejects values outside them.
  if (Value <= mblLMRegress) {
    FLocModel = Value;
  }
}

void TMemBasedLearner::SetDistMode(TMBLDistMode Value) {
  if (Value <= mblDistMahalanobis) {
    FDistMode = Value;
  }
}

void TMemBasedLearner::SetScalingMode(TMBLScalingMode Value) {
  if (Value <= mblStandardized) {
    FScalingMode = Value;
  }
}

TMBLVarType TMemBasedLearner::GetVarType(int32_t ix) const {
  if (ix < 1 || ix > FModelData->NrOfColumns()) {
    return mblVarIgnore;
  }
  const int32_t a = FModelData->ColAttrib(ix);
  return ValidVarTypeOrdinal(a) ? static_cast<TMBLVarType>(a) : mblVarIgnore;
}

void TMemBasedLearner::SetVarType(int32_t ix, TMBLVarType Value) {
  if (ix >= 1 && ix <= FModelData->NrOfColumns()) {
    FModelData->SetColAttrib(ix, Value);
  }
}

void TMemBasedLearner::SetAllVars(TMBLVarType VarType) {
  for (int32_t c = 1; c <= FModelData->NrOfColumns(); ++c) {
    FModelData->SetColAttrib(c, VarType);
  }
}

int32_t TMemBasedLearner::CountIndependentVars() const {
  int32_t n = 0;
  for (int32_t c = 1; c <= FModelData->NrOfColumns(); ++c) {
    n += GetVarType(c) == mblVarIndep ? 1 : 0;
  }
  return n;
}

int32_t TMemBasedLearner::CountTargetVars() const {
  int32_t n = 0;
  for (int32_t c = 1; c <= FModelData->NrOfColumns(); ++c) {
    n += GetVarType(c) == mblVarTarget ? 1 : 0;
  }
  return n;
}

std::vector<int32_t> TMemBasedLearner::ColumnsOfType(TMBLVarType VarType) const {
  std::vector<int32_t> Cols;
  for (int32_t c = 1; c <= FModelData->NrOfColumns(); ++c) {
    if (GetVarType(c) == VarType) {
      Cols.push_back(c);
    }
  }
  return Cols;
}

// ---------------------------------------------------------------- estimation

int32_t TMemBasedLearner::ApplyModel(TDoubleArray& Sensor, int32_t ExcludeObj, int32_t Tag) {
  const TDataTable& T = *FModelData;
  const int32_t Nc = T.NrOfColumns();
  const int32_t Nr = T.NrOfRows();
  // Checked before statistics or distances are computed, so this return fires no OnModelApplied.
  if (Sensor.size() != static_cast<size_t>(Nc)) {
    std::fill(Sensor.begin(), Sensor.end(), 0.0);
    return -3;
  }
  const TMatrix& Stats = MeanVarRange();
  const std::vector<int32_t> Indep = ColumnsOfType(mblVarIndep);
  // The space is rebuilt on every call, so standardised columns are copied and scaled again each
  // time.
  const TDistanceSpace Space(T, Stats, Indep, FDistMode, FScalingMode);

  std::vector<double> Query(Indep.size());
  for (size_t j = 0; j < Indep.size(); ++j) {
    // The query holds only the independent values, in the same column order as the space.
    Query[j] = Sensor[static_cast<size_t>(Indep[j] - 1)];
  }
  std::vector<double> Dist;
  Space.Distances(Query.data(), Dist);

  // Candidates and the spread of their distances.
  TSpread Spread;
  std::vector<TCandidate> Cands;
  Cands.reserve(Dist.size());
  for (int32_t r = 1; r <= Nr; ++r) {
    const double d = Dist[static_cast<size_t>(r - 1)];
    // The excluded row and rows at non-finite distances are left out of both the candidates and
    // the spread.
    if (r == ExcludeObj || !std::isfinite(d)) {
      continue;
    }
    Cands.push_back({d, r});
    Spread.Add(d);
  }
  // σ is the spread over all candidates, not just the k nearest.
  const double Sigma = Spread.StdDev();
  const size_t Listed = std::min(Cands.size(), static_cast<size_t>(kMBLNumSlots));
  TIntArray NearIx;
  TDoubleArray NearDist;
  SelectNearest(Cands, NearIx, NearDist);

  const int32_t k = std::clamp(FNumNearestNb, 1, kMBLNumSlots);
  int32_t Result = 0;
  // Example: 5 rows and k = 5 give −2 even though 5 candidates exist; excluded or non-finite rows
  // can also leave fewer than k listed.
  if (k >= Nr || Listed < static_cast<size_t>(k)) {
    std::fill(Sensor.begin(), Sensor.end(), 0.0);
    Result = -2;
  } else {
    const TMatrix& Data = *T.NumericData();
    const auto Ku = static_cast<size_t>(k);
    std::vector<double> v(Ku);
    for (int32_t c = 1; c <= Nc; ++c) {
      if (GetVarType(c) != mblVarTarget) {
        continue;
      }
      for (size_t i = 0; i < Ku; ++i) {
        // Neighbour i's value of target column c, nearest first.
        v[i] = Data.Elem(c, NearIx[i]);
      }
      double Estimate = 0.0;
      switch (FLocModel) {
        case mblLMAverage:
          Estimate = Average(v);
          break;
        case mblLMWgtGauss:
          Estimate = GaussWeighted(v, std::span<const double>(NearDist).first(Ku), Sigma);
          break;
        case mblLMMajority: {
          // s is the standard deviation of the whole target column. A constant column has s = 0,
          // so row 1's value equals every row's value.
          const double s = std::sqrt(Stats.Elem(c, 2));
          Estimate = s == 0.0 ? Data.Elem(c, 1) : Majority(v, s);
          break;
        }
        case mblLMRegress: {
          bool Failed = false;
          Estimate = Regression(v, std::span<const int32_t>(NearIx).first(Ku), Indep, Sensor, Failed);
          if (Failed) {
            Estimate = Average(v);
            // Only this column falls back to the average; later target columns are still
            // estimated, and Result stays −1.
            Result = -1;
          }
          break;
        }
      }
      Sensor[static_cast<size_t>(c - 1)] = Estimate;
    }
  }
  if (OnModelApplied) {
    // The event receives the full 100-slot lists, which are partly unused when fewer than 100 rows
    // were candidates.
    OnModelApplied(this, Tag, NearIx, NearDist, Result);
  }
  return Result;
}

double TMemBasedLearner::Regression(std::span<const double> v, std::span<const int32_t> Rows,
                                    const std::vector<int32_t>& Indep, const TDoubleArray& Sensor,
                                    bool& Failed) const {
  const TMatrix& Data = *FModelData->NumericData();
  const auto p = static_cast<int32_t>(Indep.size());
  const auto k = static_cast<int32_t>(v.size());
  TMatrix X(nullptr);
  // One design-matrix column per independent variable plus a final column of ones for the
  // intercept, with one row per neighbour.
  X.Resize(p + 1, k);
  TVector Y(nullptr);
  Y.Resize(k);
  X.WriteCells([&](std::span<double> Cells) {  // X(j, i) at (j − 1)·k + i − 1
    const auto Nr = static_cast<size_t>(k);
    for (int32_t i = 1; i <= k; ++i) {
      const int32_t Row = Rows[static_cast<size_t>(i - 1)];
      for (int32_t j = 1; j <= p; ++j) {
        Cells[static_cast<size_t>(j - 1) * Nr + static_cast<size_t>(i - 1)] =
            Data.Elem(Indep[static_cast<size_t>(j - 1)], Row);
      }
      Cells[static_cast<size_t>(p) * Nr + static_cast<size_t>(i - 1)] = 1.0;
    }
  });
  Y.WriteValues(1, v);
  TVector Coeffs(nullptr), StdDevs(nullptr);
  // Starts as an error, so only a MultiLinReg call that clears it counts as success.
  bool ErrFlag = true;
  MultiLinReg(&X, &Y, &Coeffs, &StdDevs, ErrFlag);
  if (ErrFlag || Coeffs.NrOfElem() != p + 1) {
    Failed = true;
    return 0.0;
  }
  // The intercept is the last coefficient. Example: p = 1, coefficients (2, 1), sensor value 3
  // gives 1 + 2·3 = 7.
  double Estimate = Coeffs.Elem(p + 1);
  for (int32_t j = 1; j <= p; ++j) {
    Estimate += Coeffs.Elem(j) * Sensor[static_cast<size_t>(Indep[static_cast<size_t>(j - 1)] - 1)];
  }
  return Estimate;
}

// ---------------------------------------------------------------- neighbours of the stored rows

void TMemBasedLearner::CalcNNOfModelData() {
  const TDataTable& T = *FModelData;
  const int32_t Nr = T.NrOfRows();
  // The new lists are built in locals and swapped in only at the end, so a failed allocation
  // leaves the old lists intact.
  auto List = NewStorage<EVexaError, TInt2DArray>(*this, {kMBLNumSlots, Nr});
  auto Dists = NewStorage<EVexaError, TDouble2DArray>(*this, {kMBLNumSlots, Nr});

  const std::vector<int32_t> Indep = ColumnsOfType(mblVarIndep);
  const TDistanceSpace Space(T, MeanVarRange(), Indep, FDistMode, FScalingMode);
  const TMatrix& Data = *T.NumericData();
  std::vector<double> Query(Indep.size());
  std::vector<double> Dist;
  std::vector<TCandidate> Cands;
  Cands.reserve(static_cast<size_t>(Nr));
  TIntArray NearIx;
  TDoubleArray NearDist;
  // One distance pass over every row per stored row, so the work grows with rows² times the
  // independent columns.
  for (int32_t r = 1; r <= Nr; ++r) {
    for (size_t j = 0; j < Indep.size(); ++j) {
      Query[j] = Data.Elem(Indep[j], r);
    }
    Space.Distances(Query.data(), Dist);
    Cands.clear();
    // The row itself is not excluded. It lands at distance 0 in slot 0 unless a later row ties it
    // at distance 0.
    for (int32_t i = 1; i <= Nr; ++i) {
      const double d = Dist[static_cast<size_t>(i - 1)];
      if (std::isfinite(d)) {
        Cands.push_back({d, i});
      }
    }
    SelectNearest(Cands, NearIx, NearDist);
    for (size_t s = 0; s < static_cast<size_t>(kMBLNumSlots); ++s) {
      List[s][static_cast<size_t>(r - 1)] = NearIx[s];
      Dists[s][static_cast<size_t>(r - 1)] = NearDist[s];
    }
  }
  FNNList.swap(List);
  FNNDist.swap(Dists);
}

int32_t TMemBasedLearner::GetkNNofModelData(int32_t k, int32_t obj) const {
  // k is a 1-based slot and obj a 1-based row; before CalcNNOfModelData the lists are empty, so
  // this returns −1.
  if (k < 1 || k > static_cast<int32_t>(FNNList.size()) || obj < 1 ||
      static_cast<size_t>(obj) > FNNList[static_cast<size_t>(k - 1)].size()) {
    return -1;
  }
  return FNNList[static_cast<size_t>(k - 1)][static_cast<size_t>(obj - 1)];
}

double TMemBasedLearner::GetkNNDistofModelData(int32_t k, int32_t obj) const {
  if (k < 1 || k > static_cast<int32_t>(FNNDist.size()) || obj < 1 ||
      static_cast<size_t>(obj) > FNNDist[static_cast<size_t>(k - 1)].size()) {
    return -1;
  }
  return FNNDist[static_cast<size_t>(k - 1)][static_cast<size_t>(obj - 1)];
}

// ---------------------------------------------------------------- contingency table

int32_t TMemBasedLearner::CalcContingencyTable(int32_t VarIx, int32_t NumNb, TInt2DArray& ContTab) {
  const TDataTable& T = *FModelData;
  if (VarIx < 1 || VarIx > T.NrOfColumns()) {
    return -1;
  }
  const TMScaleType St = T.MScaleType(VarIx);
  if (St != stNominal && St != stOrdinal) {
    return -2;
  }
  const int32_t Nr = T.NrOfRows();
  double Lo = 0.0, Hi = 0.0;
  // Fails when the column has no valid cell, or when its minimum or maximum is not finite.
  if (T.MinMaxOfValidCells(VarIx, 1, VarIx, Nr, Lo, Hi) <= 0 || !std::isfinite(Lo) || !std::isfinite(Hi)) {
    return -3;
  }
  const int64_t L = RoundToInt32(Lo);
  const int64_t H = RoundToInt32(Hi);
  // Computed in 64 bits so H − L cannot overflow. Example: Lo 1, Hi 4 gives K = 4 and a 5 × 5
  // table.
  const int64_t K = H - L + 1;
  if (K < 2 || K > 100) {
    return -3;
  }
  if (L < 1) {
    return -4;
  }
  // Neighbour lists are recomputed on every call and replace FNNList.
  CalcNNOfModelData();
  const auto Ku = static_cast<size_t>(K);
  // Counted in 64 bits, stored saturated (up to 99 counts per row).
  std::vector<std::vector<int64_t>> Count(Ku + 1, std::vector<int64_t>(Ku + 1, 0));
  // Slots 1..Ranks are used and slot 0 is skipped, since it normally holds the row itself; NumNb 0
  // counts nothing.
  const int32_t Ranks = std::clamp(NumNb, 0, std::min(kMBLNumSlots - 1, Nr - 1));
  // The category index of a row's cell, or −1 when the cell does not count.
  const auto Category = [&](int32_t Row) -> int64_t {
    if (Row < 1 || Row > Nr || !T.IsNumber(VarIx, Row)) {
      return -1;
    }
    const double x = T.NumericData()->Elem(VarIx, Row);
    if (!std::isfinite(x)) {
      return -1;
    }
    const int64_t a = RoundToInt32(x);
    // Example: L = 2 and cell value 3 give category 1; unused slots (row 0) and non-numeric cells
    // give −1.
    return a < L || a > H ? -1 : a - L;
  };
  for (int32_t s = 1; s <= Ranks; ++s) {
    const TIntArray& Slot = FNNList[static_cast<size_t>(s)];
    for (int32_t r = 1; r <= Nr; ++r) {
      const int64_t a = Category(r);
      // The row's category indexes the table row and its neighbour's category the table column.
      const int64_t b = Category(Slot[static_cast<size_t>(r - 1)]);
      if (a >= 0 && b >= 0) {
        ++Count[static_cast<size_t>(a)][static_cast<size_t>(b)];
      }
    }
  }
  for (size_t i = 0; i < Ku; ++i) {
    for (size_t j = 0; j < Ku; ++j) {
      // Column Ku collects row totals and row Ku column totals; the grand total is then summed
      // from the column totals.
      Count[i][Ku] += Count[i][j];
      Count[Ku][j] += Count[i][j];
    }
  }
  for (size_t j = 0; j < Ku; ++j) {
    Count[Ku][Ku] += Count[Ku][j];
  }
  TInt2DArray Tab(Ku + 1, TIntArray(Ku + 1, 0));
  for (size_t i = 0; i <= Ku; ++i) {
    for (size_t j = 0; j <= Ku; ++j) {
      Tab[i][j] = static_cast<int32_t>(std::min<int64_t>(Count[i][j], INT32_MAX));
    }
  }
  // ContTab is replaced only on success; every error return leaves it untouched.
  ContTab.swap(Tab);
  return 0;
}

}  // namespace vexa
