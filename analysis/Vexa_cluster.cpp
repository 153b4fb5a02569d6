// Vexa_math2: k-means, agglomerative clustering, weighted centres and the
// k-nearest-neighbour routines.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "analysis/Vexa_cluster.h"
#include "analysis/internal/Vexa_multivar_detail.h"
#include "foundation/Vexa_errors.h"
#include "foundation/Vexa_progress.h"
#include "fundora/Vexa_univconst.h"
#include "linalg/Vexa_intmatrix.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "linalg/internal/Vexa_svd.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_random.h"

namespace vexa {

using multivar_detail::StoreMatrix;
using multivar_detail::WorkBuffer;

namespace {

/// The rows FirstRow…LastRow (1-based, valid) of M, row by row.
std::vector<double> RowMajorCopy(const char* Routine, const TMatrix& M, int32_t FirstRow, int32_t LastRow) {
  const size_t Cols = static_cast<size_t>(M.NrOfColumns());
  const size_t Rows = static_cast<size_t>(M.NrOfRows());
  const size_t n = static_cast<size_t>(LastRow - FirstRow + 1);
  std::vector<double> X = WorkBuffer(Routine, static_cast<int64_t>(n * Cols));
  const auto Cells = M.Cells();
  for (size_t c = 0; c < Cols; ++c) {
    // Cells are stored column by column, so column c of data row FirstRow starts at c·Rows +
    // FirstRow − 1. Copying them into row-major order makes each object contiguous for the
    // distance loops. Example: Rows 5, Cols 2, rows 2…3 gives X = Cells[1], Cells[6], Cells[2],
    // Cells[7].
    const double* Src = Cells.data() + c * Rows + static_cast<size_t>(FirstRow - 1);
    for (size_t r = 0; r < n; ++r) {
      X[r * Cols + c] = Src[r];
    }
  }
  return X;
}

// Squared distances order objects the same way as Euclidean ones, so callers take a root only
// where the value itself is reported. A NaN coordinate makes the sum NaN.
double SquaredDistance(const double* a, const double* b, size_t m) noexcept {
  double s = 0.0;
  for (size_t c = 0; c < m; ++c) {
    const double d = a[c] - b[c];
    s += d * d;
  }
  return s;
}

/// x is a better minimum than Best: smaller, or a number against NaN (NaN
/// ranks after every number, so a search starting from its first candidate
/// still prefers any number).
inline bool Better(double x, double Best) noexcept { return x < Best || (std::isnan(Best) && !std::isnan(x)); }

}  // namespace

// ====================================================================== k-means

double kMeansClustering(const TMatrix* Data, int32_t Unused1, int32_t Unused2, int32_t NumClusters,
                        TMatrix* Centers, TIntVector* ClusterIx) {
  // RandSeed 0 selects the deterministic start on rows 1…K. The sizes land in this local vector
  // and are then discarded.
  TIntVector Sizes(nullptr);
  return kMeansClustering(Data, Unused1, Unused2, NumClusters, 0, Centers, ClusterIx, &Sizes);
}

double kMeansClustering(const TMatrix* Data, int32_t, int32_t, int32_t NumClusters, int32_t RandSeed,
                        TMatrix* Centers, TIntVector* ClusterIx, TIntVector* ClusterSizes) {
  // Returns before any output is resized or written.
  if (Data == nullptr || Centers == nullptr || ClusterIx == nullptr || ClusterSizes == nullptr) {
    return 0.0;
  }
  const int32_t n = Data->NrOfRows();
  const int32_t m = Data->NrOfColumns();
  const int32_t K = NumClusters;
  if (K < 1) {
    throw EVexaMath2Error(RoutineMessage("kMeansClustering", "number of clusters must be positive"));
  }
  // This check also guarantees that rows 1…K exist for the deterministic start.
  if (n < K) {
    throw EVexaMath2Error(
        RoutineMessage("kMeansClustering", "number of clusters is greater than number of objects"));
  }
  const size_t N = static_cast<size_t>(n), M = static_cast<size_t>(m), KK = static_cast<size_t>(K);
  const std::vector<double> X = RowMajorCopy("kMeansClustering", *Data, 1, n);
  // C holds the K centres row-major, K × M, and matches X's layout.
  std::vector<double> C = WorkBuffer("kMeansClustering", static_cast<int64_t>(KK * M));
  if (Centers->NrOfColumns() != m || Centers->NrOfRows() != K) {
    Centers->Resize(m, K);
  }
  if (ClusterIx->NrOfElem() != n) {
    ClusterIx->Resize(n);
  }
  if (ClusterSizes->NrOfElem() != K) {
    ClusterSizes->Resize(K);
  }
  // The labels copied from ClusterIx are all replaced during pass 1, so they never influence the
  // result.
  std::vector<int32_t> Assign(N), Sizes(KK, 0);
  for (size_t i = 0; i < N; ++i) {
    Assign[i] = ClusterIx->Elem(static_cast<int32_t>(i + 1));
  }
  if (RandSeed > 0) {
    SetRandSeed(static_cast<uint64_t>(RandSeed));
  }
  for (size_t k = 0; k < KK; ++k) {
    // The draw is used directly as a 0-based row index into X. Two centres may start on the same
    // row; ties then go to the lower cluster number, and the other cluster can stay empty.
    const size_t Row = RandSeed > 0 ? static_cast<size_t>(Random(n)) : k;
    std::copy_n(X.begin() + static_cast<ptrdiff_t>(Row * M), M, C.begin() + static_cast<ptrdiff_t>(k * M));
  }
  // This uses the current centres. On both exit paths C has just been recomputed from Assign, or
  // Assign did not change, so the sum is over each object's distance to the mean of its own
  // cluster.
  auto SumOfSquares = [&] {
    double ss = 0.0;
    for (size_t i = 0; i < N; ++i) {
      ss += SquaredDistance(X.data() + i * M, C.data() + static_cast<size_t>(Assign[i] - 1) * M, M);
    }
    return ss;
  };
  bool Exceeded = false;
  for (int32_t Pass = 1;; ++Pass) {
    // The abort request is polled at the start of the pass but honoured only after this pass's
    // assignment and centre update.
    const bool Aborted = ProgressStep();
    // Forcing pass 1 to count as changed makes the centres become cluster means at least once,
    // even if every label already matched.
    bool Changed = Pass == 1;
    for (size_t i = 0; i < N; ++i) {
      const double* x = X.data() + i * M;
      double Best = SquaredDistance(x, C.data(), M);
      int32_t BestK = 1;
      for (size_t k = 1; k < KK; ++k) {
        const double d = SquaredDistance(x, C.data() + k * M, M);
        // Better is strict, so among equal distances the lowest cluster number wins. NaN distances
        // lose to any number.
        if (Better(d, Best)) {
          Best = d;
          BestK = static_cast<int32_t>(k + 1);
        }
      }
      if (Assign[i] != BestK) {
        Assign[i] = BestK;
        Changed = true;
      }
    }
    if (Changed) {
      // The zero fill is kept for any cluster with no members, so an empty cluster's centre
      // becomes the origin for the next pass.
      std::fill(C.begin(), C.end(), 0.0);
      std::fill(Sizes.begin(), Sizes.end(), 0);
      for (size_t i = 0; i < N; ++i) {
        const size_t k = static_cast<size_t>(Assign[i] - 1);
        ++Sizes[k];
        double* c = C.data() + k * M;
        const double* x = X.data() + i * M;
        for (size_t j = 0; j < M; ++j) {
          c[j] += x[j];
        }
      }
      for (size_t k = 0; k < KK; ++k) {
        if (Sizes[k] > 0) {
          const double s = static_cast<double>(Sizes[k]);
          for (size_t j = 0; j < M; ++j) {
            C[k * M + j] /= s;
          }
        }
      }
    }
    if (Aborted || AbortMathProc) {
      // As it stands: no renumbering.
      const double ss = SumOfSquares();
      // StoreMatrix receives K rows × M columns in column-major order, so centre k lands in row k
      // + 1.
      std::vector<double> ColMajor(KK * M);
      for (size_t k = 0; k < KK; ++k) {
        for (size_t j = 0; j < M; ++j) {
          ColMajor[j * KK + k] = C[k * M + j];
        }
      }
      StoreMatrix(*Centers, m, K, ColMajor);
      for (size_t i = 0; i < N; ++i) {
        ClusterIx->SetElem(static_cast<int32_t>(i + 1), Assign[i]);
      }
      for (size_t k = 0; k < KK; ++k) {
        ClusterSizes->SetElem(static_cast<int32_t>(k + 1), Sizes[k]);
      }
      return ss;
    }
    if (!Changed) {
      break;
    }
    // The loop stops with Exceeded set once pass 1001 still changed a label. The results are
    // stored and renumbered first, and the error is raised afterwards.
    if (Pass > 1000) {
      Exceeded = true;
      break;
    }
  }
  // The sum is taken before renumbering, which only permutes labels and cannot change it.
  const double ss = SumOfSquares();
  // Renumbering by size: pairs (cluster, size) sorted by size, descending.
  TIntMatrix Order(nullptr);
  // Order has 2 columns × K rows: column 1 holds the old cluster number and column 2 its size.
  Order.Resize(2, K);
  for (int32_t k = 1; k <= K; ++k) {
    Order.SetElem(1, k, k);
    Order.SetElem(2, k, Sizes[static_cast<size_t>(k - 1)]);
  }
  Order.SortRows(2, false, 1, 1, 2, K);
  // Example: sizes {3, 7, 5} sort to (2,7), (3,5), (1,3), giving NewNumber = {3, 1, 2} for old
  // clusters 1, 2, 3.
  std::vector<int32_t> NewNumber(KK);
  std::vector<double> ColMajor(KK * M);
  for (int32_t r = 1; r <= K; ++r) {
    const auto Old = static_cast<size_t>(Order.Elem(1, r) - 1);
    NewNumber[Old] = r;
    ClusterSizes->SetElem(r, Order.Elem(2, r));
    for (size_t j = 0; j < M; ++j) {
      ColMajor[j * KK + static_cast<size_t>(r - 1)] = C[Old * M + j];
    }
  }
  StoreMatrix(*Centers, m, K, ColMajor);
  for (size_t i = 0; i < N; ++i) {
    ClusterIx->SetElem(static_cast<int32_t>(i + 1), NewNumber[static_cast<size_t>(Assign[i] - 1)]);
  }
  if (Exceeded) {
    throw EVexaMath2Error(RoutineMessage("kMeansClustering", "max. number of iterations exceeded"));
  }
  return ss;
}

int32_t kMeansEstimatedSteps(int32_t a, int32_t b, int32_t c) {
  // The products are formed in 64 bits before conversion so that large a·b or a·c cannot overflow
  // int32. Example: a = b = 100, c = 0 gives v ≈ 18.23 − 108 − 0.09 ≈ −89.9, so the floor of 20 is
  // returned.
  const double ab = static_cast<double>(static_cast<int64_t>(a) * b);
  const double ac = static_cast<double>(static_cast<int64_t>(a) * c);
  const double ad = static_cast<double>(a);
  const double v = 0.18232 * std::sqrt(ab) - 108.0 - 0.00092427 * ad - 0.00017557 * ac + 0.38775 * std::sqrt(ac);
  return std::max(20, RoundToInt32(v));
}

// ====================================================================== agglomerative

namespace {

/// Puts a handler into Data's OnCalcDistance for its lifetime.
class TDistanceHandlerSwap {
public:
  // The previous handler is moved out and the given one installed. The destructor puts the old
  // handler back, even when CalcDistMat throws.
  TDistanceHandlerSwap(TMatrix& Data, const TOnCalcDistanceEvent& Handler)
      : FData(Data), FSaved(std::move(Data.OnCalcDistance)) {
    FData.OnCalcDistance = Handler;
  }
  ~TDistanceHandlerSwap() { FData.OnCalcDistance = std::move(FSaved); }
  // Copying is deleted so that the saved handler is restored exactly once.
  TDistanceHandlerSwap(const TDistanceHandlerSwap&) = delete;
  TDistanceHandlerSwap& operator=(const TDistanceHandlerSwap&) = delete;

private:
  TMatrix& FData;
  TOnCalcDistanceEvent FSaved;
};

/// What the merge loop of AgglomClustering needs besides the distances.
struct TMergeSetup {
  TClusterMethod Method;
  double Alpha;
  TObject* Sender;
  // This is held by reference, so a setup must not outlive the feedback it was built from.
  // AgglomClustering builds it as a temporary for one RunMerges call.
  const TClusterFeedback& Feedback;
};

/// Lance–Williams update: the distance of cluster k to the union of p and q.
double MergedDistance(const TMergeSetup& Setup, double dpk, double dqk, double dpq, double np, double nq,
                      double nk) {
  // Example with np = nq = nk = 1, dpk = 4, dqk = 6, dpq = 2: single link gives 4, complete link
  // 6, Ward (8 + 12 − 2)/3 = 6, average link 5, UPGMA 5, flexible with α 0.5 gives 5. Any other
  // enum value yields 0.
  switch (Setup.Method) {
    case cmSingleLink: return std::min(dpk, dqk);
    case cmCompleteLink: return std::max(dpk, dqk);
    case cmWard: return ((np + nk) * dpk + (nq + nk) * dqk - nk * dpq) / (np + nq + nk);
    case cmAvgLink: return (dpk + dqk) / 2.0;
    case cmFlexLink: return Setup.Alpha * (dpk + dqk) + (1.0 - 2.0 * Setup.Alpha) * dpq;
    case cmUpgma: return (np * dpk + nq * dqk) / (np + nq);
  }
  return 0.0;
}

/// The N − 1 merges on the symmetric distance matrix D (changed in place):
/// each merge j writes (first label, second label, new label n + j) to
/// MergeRows and its distance to Dists. False when aborted.
bool RunMerges(std::span<double> D, size_t N, const TMergeSetup& Setup, std::vector<int32_t>& MergeRows,
               std::vector<double>& Dists) {
  const auto n = static_cast<int32_t>(N);
  // D is column-major. Because the matrix is kept symmetric, either index order reads the same
  // distance, and updates write both halves.
  auto At = [&](size_t p, size_t q) -> double& { return D[q * N + p]; };  // D(p, q), symmetric
  // Label 0 marks a slot freed by a merge. Size counts the objects in each slot's cluster and
  // weights the Ward and UPGMA rules.
  std::vector<int32_t> Label(N), Size(N, 1);
  for (size_t i = 0; i < N; ++i) {
    Label[i] = static_cast<int32_t>(i + 1);
  }
  AbortMathProc = false;
  // Cache: the best entry of each active row among the active columns
  // after it (first index among equals); N when there is none.
  std::vector<double> RowMin(N);
  std::vector<size_t> RowArg(N, N);
  // Only columns after p are scanned, so each pair is cached in exactly one row: that of its lower
  // index. Strict Better keeps the first column among equal distances.
  auto ScanRow = [&](size_t p) {
    RowArg[p] = N;
    for (size_t q = p + 1; q < N; ++q) {
      if (Label[q] == 0) {
        continue;
      }
      const double d = At(p, q);
      if (RowArg[p] == N || Better(d, RowMin[p])) {
        RowMin[p] = d;
        RowArg[p] = q;
      }
    }
  };
  for (size_t p = 0; p < N; ++p) {
    ScanRow(p);
  }
  std::vector<double> Updated(N);
  for (size_t j = 1; j < N; ++j) {
    if (AbortMathProc) {
      return false;
    }
    // ProcStat is advanced atomically. The reported percent runs j/n·100, for example 25, 50, 75
    // for n = 4; 100 is never reported.
    ProcStat.fetch_add(1.0);
    if (Setup.Feedback) {
      Setup.Feedback(Setup.Sender, ProcStat, 100.0 * static_cast<double>(j) / static_cast<double>(n));
    }
    size_t p = N;
    // At merge j there are N − j + 1 ≥ 2 active slots, so the lowest active one has a cached
    // partner and p is always found. Strict Better keeps the lowest p among equal minima, which
    // together with ScanRow gives the p-then-q tie order.
    for (size_t i = 0; i < N; ++i) {
      if (Label[i] != 0 && RowArg[i] != N && (p == N || Better(RowMin[i], RowMin[p]))) {
        p = i;
      }
    }
    const size_t q = RowArg[p];
    const double dpq = At(p, q);
    const double np = Size[p], nq = Size[q];
    // All N values are computed before any write. Writing At(p, q) in the same pass would alter
    // the input for k = q. Entries for k = p, k = q and freed slots get values too, but they are
    // never read, because scans skip freed slots and the diagonal.
    for (size_t k = 0; k < N; ++k) {
      Updated[k] = MergedDistance(Setup, At(p, k), At(q, k), dpq, np, nq, Size[k]);
    }
    for (size_t k = 0; k < N; ++k) {
      At(k, q) = Updated[k];
      At(q, k) = Updated[k];
    }
    // The merged cluster takes over slot q under label n + j, and slot p is freed. Example: n = 4
    // with objects 2 and 3 closest records (2, 3, 5), and slot 2 carries label 5.
    MergeRows[3 * (j - 1)] = Label[p];
    MergeRows[3 * (j - 1) + 1] = Label[q];
    MergeRows[3 * (j - 1) + 2] = n + static_cast<int32_t>(j);
    Dists[j - 1] = dpq;
    Label[q] = n + static_cast<int32_t>(j);
    Size[q] += Size[p];
    Label[p] = 0;
    Size[p] = 0;
    // Refresh the cache: rows that pointed at p or q are rescanned; other
    // rows before q see only their entry (k, q) change.
    for (size_t k = 0; k < N; ++k) {
      if (Label[k] == 0) {
        continue;
      }
      if (k == q || RowArg[k] == p || RowArg[k] == q) {
        ScanRow(k);
      } else if (k < q) {
        const double d = At(k, q);
        // Ties take q only if it precedes the cached column, which keeps the first-index rule.
        if (RowArg[k] == N || Better(d, RowMin[k]) || (!Better(RowMin[k], d) && q < RowArg[k])) {
          RowMin[k] = d;
          RowArg[k] = q;
        }
      }
    }
  }
  return true;
}

/// Dendrogram positions of the N objects and N − 1 merge nodes. Order: the
/// last merge's first member, then its second; a merge node expands into its
/// second member, then its first. Objects are numbered 1 … N along that
/// order, a merge node sits midway between its members.
std::vector<double> DendrogramPositions(const std::vector<int32_t>& MergeRows, size_t N) {
  // This needs N ≥ 2, since the walk starts from the last merge at index N − 2.
  const auto n = static_cast<int32_t>(N);
  std::vector<int32_t> Order;
  Order.reserve(N);
  std::vector<int32_t> Stack = {MergeRows[3 * (N - 2) + 1], MergeRows[3 * (N - 2)]};
  while (!Stack.empty()) {
    const int32_t c = Stack.back();
    Stack.pop_back();
    if (c <= n) {
      Order.push_back(c);
    } else {
      // Merge label c is stored in MergeRows at row c − n − 1. A label ≤ n is an object and is
      // emitted as it is popped.
      const size_t b = 3 * static_cast<size_t>(c - n - 1);
      Stack.push_back(MergeRows[b]);      // first member, expanded last
      Stack.push_back(MergeRows[b + 1]);  // second member first
    }
  }
  std::vector<double> Pos(2 * N - 1, 0.0);
  for (size_t i = 0; i < Order.size(); ++i) {
    Pos[static_cast<size_t>(Order[i] - 1)] = static_cast<double>(i + 1);
  }
  // Merge nodes are placed in merge order, so both members (with lower labels) are already
  // positioned. Example: n = 3, merges (1,2,4), (3,4,5) yields order 3, 2, 1, so objects get 3, 2,
  // 1, node 4 gets 2.5 and node 5 gets 1.75.
  for (size_t j = 0; j + 1 < N; ++j) {
    Pos[N + j] = (Pos[static_cast<size_t>(MergeRows[3 * j] - 1)] + Pos[static_cast<size_t>(MergeRows[3 * j + 1] - 1)]) / 2.0;
  }
  return Pos;
}

}  // namespace

int32_t AgglomClustering(TObject* Sender, TMatrix* Data, TDistMode DistMode, TClusterMethod Method,
                         double FlexAlpha, TIntMatrix* Merges, TVector* MergeDist, TVector* DendroPos,
                         const TClusterFeedback& Feedback, const TOnCalcDistanceEvent& OnCalcDist) {
  if (Data == nullptr || Merges == nullptr || MergeDist == nullptr || DendroPos == nullptr) {
    return 0;
  }
  if (Feedback) {
    Feedback(Sender, ProcStat, 0.0);
  }
  // A NaN alpha falls back to 0.5, the lower end of the clamp.
  const double Alpha = std::isnan(FlexAlpha) ? 0.5 : std::clamp(FlexAlpha, 0.5, 1.0);
  const int32_t n = Data->NrOfRows();
  // With fewer than two rows, Merges and MergeDist are left as they are.
  if (n < 2) {
    if (DendroPos->NrOfElem() != 1) {
      DendroPos->Resize(1);
    }
    DendroPos->SetElem(1, 1.0);
    return 0;
  }
  const size_t N = static_cast<size_t>(n);
  TMatrix DMat(nullptr);
  DMat.Resize(n, n);
  {
    // The inner scope restores Data's own handler immediately after the distances are computed,
    // before the merge loop runs.
    TDistanceHandlerSwap Swap(*Data, OnCalcDist);
    Data->CalcDistMat(DistMode, &DMat);
  }
  if (MergeDist->NrOfElem() != n - 1) {
    MergeDist->Resize(n - 1);
  }
  if (DendroPos->NrOfElem() != 2 * n - 1) {
    DendroPos->Resize(2 * n - 1);
  }
  if (Merges->NrOfColumns() != 3 || Merges->NrOfRows() != n - 1) {
    Merges->Resize(3, n - 1);
  }
  std::vector<int32_t> MergeRows(3 * (N - 1));
  std::vector<double> Dists(N - 1);
  bool Aborted = false;
  // The distances are the working matrix of the merges (DMat has no handler).
  DMat.WriteCells([&](std::span<double> D) {
    Aborted = !RunMerges(D, N, {Method, Alpha, Sender, Feedback}, MergeRows, Dists);
  });
  // Abort leaves the outputs sized for n but emptied or zeroed, so partial merges are never
  // reported.
  if (Aborted) {
    MergeDist->Clear();
    DendroPos->Clear();
    Merges->Fill(0);
    return -1;
  }
  for (int32_t j = 1; j < n; ++j) {
    const size_t b = 3 * static_cast<size_t>(j - 1);
    Merges->SetElem(1, j, MergeRows[b]);
    Merges->SetElem(2, j, MergeRows[b + 1]);
    Merges->SetElem(3, j, MergeRows[b + 2]);
    MergeDist->SetElem(j, Dists[static_cast<size_t>(j - 1)]);
  }
  const std::vector<double> Pos = DendrogramPositions(MergeRows, N);
  for (size_t i = 0; i < Pos.size(); ++i) {
    DendroPos->SetElem(static_cast<int32_t>(i + 1), Pos[i]);
  }
  return 0;
}

// ====================================================================== FindCenters

void FindCenters(const TMatrix* Data, int32_t FirstRow, int32_t LastRow, int32_t NumCenters, TMatrix* Centers,
                 double& MeanDist) {
  if (Data == nullptr || Centers == nullptr) {
    return;
  }
  // The range is adjusted in place; FirstRow and LastRow are used below as adjusted.
  Data->MakeValidRowRange(FirstRow, LastRow);
  NumCenters = std::max(NumCenters, 1);
  const size_t M = static_cast<size_t>(Data->NrOfColumns());
  std::vector<double> X = RowMajorCopy("FindCenters", *Data, FirstRow, LastRow);
  const size_t Count = static_cast<size_t>(LastRow - FirstRow + 1);
  // Every row starts as a centre of weight 1. A merged centre's weight is the number of rows it
  // absorbed.
  std::vector<double> W(Count, 1.0);
  size_t Last = Count;  // rows 0 … Last − 1 are left
  auto Dist = [&](size_t i, size_t j) { return SquaredDistance(X.data() + i * M, X.data() + j * M, M); };
  // Cache of each row's best partner after it (first index among equals).
  std::vector<double> RowMin(Count);
  std::vector<size_t> RowArg(Count, Count);
  auto ScanRow = [&](size_t i) {
    RowArg[i] = Count;
    for (size_t j = i + 1; j < Last; ++j) {
      const double d = Dist(i, j);
      if (RowArg[i] == Count || Better(d, RowMin[i])) {
        RowMin[i] = d;
        RowArg[i] = j;
      }
    }
  };
  const size_t Target = static_cast<size_t>(NumCenters);
  // When the range already has at most NumCenters rows, nothing is merged and the cache is not
  // built.
  if (Last > Target) {
    for (size_t i = 0; i < Last; ++i) {
      ScanRow(i);
    }
  }
  while (Last > Target) {
    ProgressStep();
    size_t bi = Count;
    // The last remaining row has no partner after it and is excluded. Strict Better keeps the
    // lowest bi among equal minima, and bj > bi always holds.
    for (size_t i = 0; i + 1 < Last; ++i) {
      if (bi == Count || Better(RowMin[i], RowMin[bi])) {
        bi = i;
      }
    }
    const size_t bj = RowArg[bi];
    const double wi = W[bi], wj = W[bj];
    for (size_t c = 0; c < M; ++c) {
      // The merged centre is the weighted mean in slot bi. Example: weight 2 at 0 and weight 1 at
      // 3 give 1 with weight 3.
      X[bi * M + c] = (wi * X[bi * M + c] + wj * X[bj * M + c]) / (wi + wj);
    }
    W[bi] = wi + wj;
    const size_t Moved = Last - 1;
    // The last live row is moved into the freed slot bj, which keeps rows 0…Last − 1 contiguous.
    // When bj is that last row it is copied onto itself.
    std::copy_n(X.begin() + static_cast<ptrdiff_t>(Moved * M), M, X.begin() + static_cast<ptrdiff_t>(bj * M));
    W[bj] = W[Moved];
    --Last;
    // Rows bi and bj changed, row Moved is gone.
    for (size_t k = 0; k < Last; ++k) {
      // Rows whose cached partner changed position or value, or vanished, are rescanned. For the
      // others only the entries toward the changed slots bi and bj can improve.
      if (k == bi || k == bj || RowArg[k] == bi || RowArg[k] == bj || RowArg[k] == Moved) {
        ScanRow(k);
        continue;
      }
      for (size_t t : {bi, bj}) {
        if (k < t) {
          const double d = Dist(k, t);
          if (Better(d, RowMin[k]) || (!Better(RowMin[k], d) && t < RowArg[k])) {
            RowMin[k] = d;
            RowArg[k] = t;
          }
        }
      }
    }
  }
  // With fewer rows than NumCenters, only those rows are written, and Centers rows after them are
  // left untouched.
  const size_t Kept = std::min(Last, Target);
  for (size_t i = 0; i < Kept; ++i) {
    for (int32_t c = 1; c <= Centers->NrOfColumns(); ++c) {
      // Centers is not resized: its columns beyond Data's get 0, and Data columns beyond Centers'
      // are dropped.
      const double v = static_cast<size_t>(c) <= M ? X[i * M + static_cast<size_t>(c - 1)] : 0.0;
      Centers->SetElem(c, static_cast<int32_t>(i + 1), v);
    }
  }
  double Sum = 0.0;
  for (size_t i = 0; i < Kept; ++i) {
    // The starting value 1e10 is a squared bound. A single centre therefore yields √1e10 = 1e5,
    // and any nearest centre farther than 1e5 counts as 1e5.
    double Best = 1e10;
    for (size_t j = 0; j < Kept; ++j) {
      if (j != i) {
        const double d = Dist(i, j);
        if (d < Best) {
          Best = d;
        }
      }
    }
    Sum += std::sqrt(Best);
  }
  MeanDist = Sum / static_cast<double>(Kept);
}

// ====================================================================== neighbours

namespace {

struct TNeighbour {
  double Dist;
  int32_t Row;
};
/// a comes before b in a neighbour list: nearer, or as near and later.
inline bool Before(const TNeighbour& a, const TNeighbour& b) noexcept {
  // Equal distances rank the later row as nearer. This is the order in which FindNearestNeighbors
  // reports ties.
  return a.Dist < b.Dist || (a.Dist == b.Dist && a.Row > b.Row);
}

/// Bounded list of the Capacity best neighbours as a heap with the worst on
/// top; empty places stand for (largest double, row 0).
class TBestList {
public:
  explicit TBestList(size_t Capacity) : FCapacity(Capacity) { FHeap.reserve(Capacity); }
  void Clear() {
    FHeap.clear();
    FSquareBound = std::numeric_limits<double>::infinity();
  }
  /// Candidates arrive by ascending row; NaN and distances above the
  /// largest double never enter.
  void Offer(double Dist, int32_t Row) {
    if (!(Dist <= uc_MaxReal)) {
      return;
    }
    const TNeighbour c{Dist, Row};
    // Using Before as the heap order puts the element that would come last in the list at front(),
    // which is the worst one kept.
    auto Worse = [](const TNeighbour& a, const TNeighbour& b) { return Before(a, b); };
    if (FHeap.size() < FCapacity) {
      FHeap.push_back(c);
      std::push_heap(FHeap.begin(), FHeap.end(), Worse);
    } else if (FCapacity > 0 && Before(c, FHeap.front())) {
      std::pop_heap(FHeap.begin(), FHeap.end(), Worse);
      FHeap.back() = c;
      std::push_heap(FHeap.begin(), FHeap.end(), Worse);
    } else {
      return;
    }
    if (FHeap.size() == FCapacity) {
      // (Tiny distances would square into the subnormal range, where the
      // relative margin no longer holds: no bound there.)
      const double w = FHeap.front().Dist;
      // Example: worst distance 2 gives a bound of 4·(1 + 4e−15), so a squared distance of exactly
      // 4 is still offered. A worst of 0 admits only zero distances.
      FSquareBound = w == 0.0 ? 0.0 : w < 1e-140 ? std::numeric_limits<double>::infinity() : w * w * (1.0 + 4e-15);
    }
  }
  /// A squared distance above this cannot enter: its square root (correctly
  /// rounded) is then strictly above the worst distance kept, so the root
  /// need not be taken. +∞ while the list is not full.
  double SquareBound() const noexcept { return FSquareBound; }
  /// The list nearest first, padded to Capacity with (largest double, 0).
  std::vector<TNeighbour> Sorted() const {
    std::vector<TNeighbour> List(FHeap);
    std::sort(List.begin(), List.end(), Before);
    // Entries that were never filled appear at the end as (largest double, row 0).
    List.resize(FCapacity, TNeighbour{uc_MaxReal, 0});
    return List;
  }

private:
  size_t FCapacity;
  std::vector<TNeighbour> FHeap;
  double FSquareBound = std::numeric_limits<double>::infinity();
};

}  // namespace

void MeanDistanceKNN(const TMatrix* Data, int32_t k, int32_t FirstRow, int32_t LastRow, TVector* Result) {
  if (Data == nullptr || Result == nullptr || k < 1) {
    return;
  }
  Data->MakeValidRowRange(FirstRow, LastRow);
  const int32_t Rows = LastRow - FirstRow + 1;
  // Row r is its own nearest neighbour at distance 0. Example: one column holding 0, 1, 3 with k =
  // 2 gives means 0.5, 0.5 and 1.
  k = std::min({k, 50, Rows});
  const size_t M = static_cast<size_t>(Data->NrOfColumns());
  const size_t Count = static_cast<size_t>(Rows);
  const std::vector<double> X = RowMajorCopy("MeanDistanceKNN", *Data, FirstRow, LastRow);
  TBestList List(static_cast<size_t>(k));
  for (size_t r = 0; r < Count; ++r) {
    List.Clear();
    const double* x = X.data() + r * M;
    for (size_t s = 0; s < Count; ++s) {
      const double Sq = SquaredDistance(x, X.data() + s * M, M);
      // The negated test also lets NaN through; Offer then rejects it.
      if (!(Sq > List.SquareBound())) {
        List.Offer(std::sqrt(Sq), static_cast<int32_t>(s));
      }
    }
    double Sum = 0.0;
    for (const TNeighbour& nb : List.Sorted()) {
      Sum += nb.Dist;
    }
    // Result is indexed by data row, FirstRow + r, not by position in the range.
    Result->SetElem(FirstRow + static_cast<int32_t>(r), Sum / static_cast<double>(k));
  }
}

void FindNearestNeighbors(int32_t k, const TMatrix* Data, int32_t FirstRow, int32_t LastRow, const TVector* Target,
                          TMatrix* Result, const TRowDistFunc& DistFunc) {
  if (Data == nullptr || Result == nullptr || k < 1 || (Target == nullptr && !DistFunc)) {
    return;
  }
  k = std::min(k, 100);
  Data->MakeValidRowRange(FirstRow, LastRow);
  TBestList List(static_cast<size_t>(k));
  // When DistFunc is set it takes precedence and Target is ignored.
  if (DistFunc) {
    for (int32_t r = FirstRow; r <= LastRow; ++r) {
      List.Offer(DistFunc(r), r);
    }
  } else {
    const int32_t m = Target->NrOfElem();
    const size_t Rows = static_cast<size_t>(Data->NrOfRows());
    // Target components beyond Data's columns add their squares through Outside; Data columns
    // beyond Target are ignored. Example: Target (1, 2, 3) against 2 columns gives Outside = 9.
    const int32_t Shared = std::min(m, Data->NrOfColumns());
    const auto Cells = Data->Cells();
    std::vector<double> t(static_cast<size_t>(m));
    double Outside = 0.0;  // columns beyond Data read as 0
    for (int32_t c = 1; c <= m; ++c) {
      t[static_cast<size_t>(c - 1)] = Target->Elem(c);
      if (c > Shared) {
        Outside += Target->Elem(c) * Target->Elem(c);
      }
    }
    std::vector<double> Sq(static_cast<size_t>(LastRow - FirstRow + 1), 0.0);
    // Distances are accumulated column by column because each column of Cells is contiguous. Col[r
    // − 1] is data row r.
    for (int32_t c = 0; c < Shared; ++c) {
      const double* Col = Cells.data() + static_cast<size_t>(c) * Rows;
      const double tc = t[static_cast<size_t>(c)];
      for (int32_t r = FirstRow; r <= LastRow; ++r) {
        const double d = Col[r - 1] - tc;
        Sq[static_cast<size_t>(r - FirstRow)] += d * d;
      }
    }
    // Rows are offered in ascending order, as Offer's tie rule requires.
    for (int32_t r = FirstRow; r <= LastRow; ++r) {
      const double q = Sq[static_cast<size_t>(r - FirstRow)] + Outside;
      if (!(q > List.SquareBound())) {
        List.Offer(std::sqrt(q), r);
      }
    }
  }
  const std::vector<TNeighbour> Sorted = List.Sorted();
  // Shown is bounded by Data's rows, not by the range. Positions past the range's size receive the
  // padding (0, largest double).
  const int32_t Shown = std::min(k, Data->NrOfRows());
  for (int32_t i = 1; i <= Shown; ++i) {
    Result->SetElem(1, i, Sorted[static_cast<size_t>(i - 1)].Row);
    Result->SetElem(2, i, Sorted[static_cast<size_t>(i - 1)].Dist);
  }
}

void EstimateByKNN(const TMatrix* Data, const TVector* Responses, int32_t k, TKnnWMode Mode, double Param,
                   const TVector* Query, double& Estimate, double& MeanDist) {
  if (Data == nullptr || Responses == nullptr || Query == nullptr) {
    return;
  }
  k = std::clamp(k, 1, std::min(Data->NrOfRows(), 100));
  TMatrix Nb(nullptr);
  Nb.Resize(2, k);
  // Passing no DistFunc selects Euclidean distance to Query over the shared columns.
  FindNearestNeighbors(k, Data, 1, Data->NrOfRows(), Query, &Nb, nullptr);
  const size_t K = static_cast<size_t>(k);
  std::vector<int32_t> Row(K);
  std::vector<double> d(K), y(K);
  double Sum = 0.0;
  for (size_t i = 0; i < K; ++i) {
    const auto Ix = static_cast<int32_t>(i + 1);
    // The neighbour's row is stored as a double in Nb and is rounded back to an index into
    // Responses.
    Row[i] = RoundToInt32(Nb.Elem(1, Ix));
    d[i] = Nb.Elem(2, Ix);
    y[i] = Responses->Elem(Row[i]);
    Sum += d[i];
  }
  MeanDist = Sum / static_cast<double>(k);
  // The 0.001 stands in when every neighbour coincides with Query, so the weights below never
  // divide by zero.
  const double a = MeanDist == 0.0 ? 0.001 : MeanDist;
  auto Average = [&] {
    double s = 0.0;
    for (double v : y) s += v;
    return s / static_cast<double>(k);
  };
  switch (Mode) {
    case kwmGauss: {
      double sw = 0.0, swy = 0.0;
      for (size_t i = 0; i < K; ++i) {
        // Example: Param 1 and d = a give weight e^−1 ≈ 0.368. If every weight underflows to 0,
        // the plain average is used instead.
        const double u = Param * d[i] / a;
        const double w = std::exp(-(u * u));
        sw += w;
        swy += w * y[i];
      }
      Estimate = sw > 0.0 ? swy / sw : Average();
      break;
    }
    case kwmAverage: Estimate = Average(); break;
    case kwmMedian: {
      TVector v(nullptr);
      v.Resize(k);
      for (size_t i = 0; i < K; ++i) v.SetElem(static_cast<int32_t>(i + 1), y[i]);
      double q1 = 0, q2 = 0, q3 = 0;
      v.Quartiles(1, k, q1, q2, q3);
      Estimate = q2;
      break;
    }
    case kwmLinear: {
      double sw = 0.0, swy = 0.0;
      for (size_t i = 0; i < K; ++i) {
        // Weight falls linearly to 0 at distance a·Param. Example: Param 2, a = 1, d = 1 gives
        // 0.5. With Param ≤ 0 only exact matches count, and if none do the estimate is 0.
        const double w = Param > 0.0 ? 1.0 - d[i] / a / Param : (d[i] == 0.0 ? 1.0 : 0.0);
        if (w > 0.0) {
          sw += w;
          swy += w * y[i];
        }
      }
      Estimate = sw > 0.0 ? swy / sw : 0.0;
      break;
    }
    case kwmBiQuad: {
      const int32_t m = Data->NrOfColumns();
      // These are the terms of a full quadratic. Example: m = 2 gives 6 terms: 1, x1, x2, x1²,
      // x2², x1·x2.
      const size_t Terms = 1 + 2 * static_cast<size_t>(m) + static_cast<size_t>(m) * static_cast<size_t>(m - 1) / 2;
      auto TermsOf = [&](auto&& Value) {
        std::vector<double> t;
        t.reserve(Terms);
        t.push_back(1.0);
        for (int32_t i = 1; i <= m; ++i) t.push_back(Value(i));
        for (int32_t i = 1; i <= m; ++i) t.push_back(Value(i) * Value(i));
        for (int32_t i = 1; i <= m; ++i)
          for (int32_t j = i + 1; j <= m; ++j) t.push_back(Value(i) * Value(j));
        return t;
      };
      // A is stored term by term: A[j][r] is term j for neighbour r. Data->Elem takes column
      // first, then row.
      TDouble2DArray A(Terms, TDoubleArray(K));
      for (size_t r = 0; r < K; ++r) {
        const std::vector<double> t = TermsOf([&](int32_t c) { return Data->Elem(c, Row[r]); });
        for (size_t j = 0; j < Terms; ++j) A[j][r] = t[j];
      }
      TDoubleArray Coeffs, StdErr;
      bool NearSingular = false;
      // The quadratic is fitted to the K neighbours' responses and evaluated at Query. If the
      // solver does not converge, the estimate is 0.
      if (svd_detail::SvdLeastSquares(A, y, Coeffs, StdErr, NearSingular) == svd_detail::svdConverged) {
        const std::vector<double> t = TermsOf([&](int32_t c) { return Query->Elem(c); });
        double e = 0.0;
        for (size_t j = 0; j < Terms; ++j) e += Coeffs[j] * t[j];
        Estimate = e;
      } else {
        Estimate = 0.0;
      }
      break;
    }
  }
}

}  // namespace vexa
