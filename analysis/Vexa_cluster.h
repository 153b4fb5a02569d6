#pragma once
/// @file
/// Unit Vexa_math2, clustering and nearest neighbours: k-means, hierarchical
/// (agglomerative) clustering with a dendrogram layout, reduction to weighted
/// centres, k-nearest-neighbour distances, search and estimation. Each row of
/// a TMatrix is one object, each column one variable; distances are
/// Euclidean over all columns unless stated otherwise.
///
/// ```cpp
/// vexa::TMatrix centres(nullptr);
/// vexa::TIntVector ix(nullptr), sizes(nullptr);
/// double ss = vexa::kMeansClustering(&data, 0, 0, 3, 0, &centres, &ix, &sizes);
/// // cluster 1 is the largest: sizes.Elem(1) objects around centres row 1
/// ```

#include <cstdint>
#include <functional>

#include "fundora/Vexa_vexabase.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_export.h"

namespace vexa {

class TIntMatrix;
class TIntVector;
class TVector;

/// Lance–Williams update rules of AgglomClustering.
enum TClusterMethod : uint8_t { cmSingleLink, cmCompleteLink, cmWard, cmAvgLink, cmFlexLink, cmUpgma };
/// Weighting of EstimateByKNN.
enum TKnnWMode : uint8_t { kwmGauss, kwmAverage, kwmMedian, kwmLinear, kwmBiQuad };

/// Progress of AgglomClustering: (Sender, ProcStat, percent done).
using TClusterFeedback = std::function<void(TObject* Sender, double ProcStat, double Percent)>;
/// Distance of the object in row `row` for FindNearestNeighbors.
using TRowDistFunc = std::function<double(int32_t row)>;

/// k-means (Lloyd) of the rows of Data into NumClusters clusters. Centers
/// (resized to columns × K when its size differs) gets the centres,
/// ClusterIx (resized to the rows when its length differs) the 1-based
/// cluster of each row, ClusterSizes (resized to K) the sizes; clusters are
/// renumbered by descending size (cluster 1 the largest). Start centres: rows
/// 1…K, or with RandSeed > 0 rows drawn by Random(n) after
/// SetRandSeed(RandSeed) (the global generator moves). The first pass always
/// recomputes the centres; passes repeat while an assignment changes.
/// Returns the within-cluster sum of squares. Abort (after a pass): returns
/// the sum of squares of the current assignment, no renumbering. Raises
/// "kMeansClustering: number of clusters must be positive", "...: number of
/// clusters is greater than number of objects" and, after storing the
/// results, "...: max. number of iterations exceeded" (over 1000 passes).
/// nullptr arguments: 0, nothing written. The two integers have no effect.
/// The short form starts from rows 1…K and drops the sizes.
///@{
VEXA_API double kMeansClustering(const TMatrix* Data, int32_t Unused1, int32_t Unused2, int32_t NumClusters,
                                 TMatrix* Centers, TIntVector* ClusterIx);
VEXA_API double kMeansClustering(const TMatrix* Data, int32_t Unused1, int32_t Unused2, int32_t NumClusters,
                                 int32_t RandSeed, TMatrix* Centers, TIntVector* ClusterIx, TIntVector* ClusterSizes);
///@}
/// Rule of thumb for the passes of k-means (64-bit products; at least 20).
VEXA_API int32_t kMeansEstimatedSteps(int32_t a, int32_t b, int32_t c);

/// Agglomerative clustering of the rows of Data: distances by
/// Data.CalcDistMat(DistMode) (Data's OnCalcDistance is OnCalcDist during
/// the call and restored on every path), merges by the Lance–Williams rule
/// of Method (FlexAlpha clamped into [0.5, 1]). Merges (3 × (n − 1)): the
/// two labels merged (objects 1…n, merge j gets n + j) and n + j; MergeDist
/// the distance at which they merged; DendroPos (2n − 1) the horizontal
/// position of each object and merge node. Clears AbortMathProc first; an
/// abort gives −1 with MergeDist and DendroPos cleared and Merges zeros.
/// Fewer than 2 rows: 0, DendroPos = (1). Ties merge the first pair in the
/// order p ascending, q ascending. nullptr arguments: 0, nothing written.
VEXA_API int32_t AgglomClustering(TObject* Sender, TMatrix* Data, TDistMode DistMode, TClusterMethod Method,
                                  double FlexAlpha, TIntMatrix* Merges, TVector* MergeDist, TVector* DendroPos,
                                  const TClusterFeedback& Feedback, const TOnCalcDistanceEvent& OnCalcDist);

/// Reduces rows FirstRow…LastRow of Data (unchanged) to NumCenters (≥ 1)
/// weighted centres by merging the closest pair; Centers (not resized)
/// receives them in its rows 1…, over its columns. MeanDist: the mean
/// distance of each centre to its nearest other centre (1e5 for one).
VEXA_API void FindCenters(const TMatrix* Data, int32_t FirstRow, int32_t LastRow, int32_t NumCenters, TMatrix* Centers,
                          double& MeanDist);
/// Result[r] (not resized) := mean distance of row r to its k nearest rows
/// of the range, r itself included; k clamped to 50 and to the rows in the
/// range; k < 1 writes nothing.
VEXA_API void MeanDistanceKNN(const TMatrix* Data, int32_t k, int32_t FirstRow, int32_t LastRow, TVector* Result);
/// The k (≤ 100) rows of FirstRow…LastRow nearest to Target (or by
/// DistFunc): Result rows 1…min(k, rows) get (row, distance), nearest first,
/// the later of two equal-distance rows first; unfilled positions get row 0
/// and the largest double. Result is not resized; k < 1 writes nothing.
VEXA_API void FindNearestNeighbors(int32_t k, const TMatrix* Data, int32_t FirstRow, int32_t LastRow,
                                   const TVector* Target, TMatrix* Result, const TRowDistFunc& DistFunc);
/// k-nearest-neighbour estimate of the response at Query (k clamped to 1 …
/// min(rows, 100)), weighted by Mode; MeanDist the mean neighbour distance.
VEXA_API void EstimateByKNN(const TMatrix* Data, const TVector* Responses, int32_t k, TKnnWMode Mode, double Param,
                            const TVector* Query, double& Estimate, double& MeanDist);

}  // namespace vexa
