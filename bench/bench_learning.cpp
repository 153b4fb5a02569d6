// The self-organising map next to the same schedule written with Eigen: a
// 20 × 20 map with 8 sensors trained on 2000 objects for 50 steps (49
// passes), from the same zero weights. The Eigen side keeps the weights as
// an 8 × 400 column-major matrix, finds the winner by the column-wise squared
// norm of the differences and minCoeff, and updates the neighbourhood with
// the same rule. Both results are compared once before timing.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "learning/Vexa_kohonen.h"
#include "learning/Vexa_membl.h"
#include "linalg/Vexa_matrix.h"
#include "platform/Vexa_intmath.h"

namespace {

constexpr int kSize = 20;
constexpr int kSensors = 8;
constexpr int kObjects = 2000;
constexpr int kSteps = 50;

/// Fixed pseudo-random data in [−1, 1), one row per object.
Eigen::MatrixXd MakeData() {
  Eigen::MatrixXd D(kSensors, kObjects);
  uint64_t x = 88172645463325252ull;
  for (int r = 0; r < kObjects; ++r) {
    for (int s = 0; s < kSensors; ++s) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      D(s, r) = static_cast<double>(x >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    }
  }
  return D;
}

const Eigen::MatrixXd& Data() {
  static const Eigen::MatrixXd D = MakeData();
  return D;
}

void SetUp(vexa::TKohonen& Map) {
  vexa::TMatrix M(nullptr);
  M.Resize(kSensors, kObjects);
  for (int r = 0; r < kObjects; ++r) {
    for (int s = 0; s < kSensors; ++s) {
      M.SetElem(s + 1, r + 1, Data()(s, r));
    }
  }
  Map.SetSizeX(kSize);
  Map.SetSizeY(kSize);
  Map.SetDataMat(&M);
  Map.SetNrOfTrnSteps(kSteps);
  Map.SetInitialNeighbors(4);
  Map.SetInitialAlpha(0.5);
}

/// The schedule with Eigen: cells in the map's order (x outer, y inner).
Eigen::MatrixXd TrainEigen() {
  const Eigen::MatrixXd& D = Data();
  Eigen::MatrixXd W = Eigen::MatrixXd::Zero(kSensors, kSize * kSize);
  Eigen::RowVectorXd Dist(kSize * kSize);
  for (int Step = 1; Step < kSteps || Step == 1; ++Step) {
    const double q = static_cast<double>(kSteps - Step) / kSteps;
    const int Radius = std::max(0, vexa::RoundToInt32(3.0 * q * q + 1.0));
    const double Alpha = 0.5 * q * q;
    for (int r = 0; r < kObjects; ++r) {
      Dist = (W.colwise() - D.col(r)).colwise().squaredNorm();
      Eigen::Index Best = 0;
      const double e = Dist.minCoeff(&Best);
      const int Wx = static_cast<int>(Best) / kSize, Wy = static_cast<int>(Best) % kSize;
      for (int x = std::max(0, Wx - Radius); x <= std::min(kSize - 1, Wx + Radius); ++x) {
        for (int y = std::max(0, Wy - Radius); y <= std::min(kSize - 1, Wy + Radius); ++y) {
          const int c = x * kSize + y;
          const double Rate = Alpha * (1.0 / (std::sqrt(Dist(c) - e) + 1.0));
          W.col(c) += Rate * (D.col(r) - W.col(c));
        }
      }
    }
  }
  return W;
}

void CheckOnce() {
  static bool Done = false;
  if (Done) {
    return;
  }
  Done = true;
  vexa::TKohonen Map(nullptr);
  SetUp(Map);
  Map.ContinueTraining();
  const Eigen::MatrixXd W = TrainEigen();
  double MaxDiff = 0;
  const auto Ours = Map.Weights().Data();
  for (int c = 0; c < kSize * kSize; ++c) {
    for (int s = 0; s < kSensors; ++s) {
      MaxDiff = std::max(MaxDiff, std::fabs(Ours[static_cast<size_t>(c * kSensors + s)] - W(s, c)));
    }
  }
  if (MaxDiff > 1e-9) {
    std::fprintf(stderr, "map training differs from the Eigen schedule by %g\n", MaxDiff);
    std::abort();
  }
}

void BM_KohonenTraining(benchmark::State& State) {
  CheckOnce();
  for (auto _ : State) {
    State.PauseTiming();
    auto Map = std::make_unique<vexa::TKohonen>(nullptr);  // step 1
    SetUp(*Map);                                           // zero weights
    State.ResumeTiming();
    Map->ContinueTraining();
    benchmark::DoNotOptimize(Map->Weights().Data().data());
    State.PauseTiming();
    Map.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_KohonenTraining)->Unit(benchmark::kMillisecond);

void BM_KohonenTrainingEigen(benchmark::State& State) {
  CheckOnce();
  for (auto _ : State) {
    Eigen::MatrixXd W = TrainEigen();
    benchmark::DoNotOptimize(W.data());
  }
}
BENCHMARK(BM_KohonenTrainingEigen)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- memory-based learner
//
// CalcNNOfModelData on 5000 rows × 10 independent columns next to Eigen
// brute force (distances of all rows to one row by colwise().squaredNorm(),
// square roots, std::partial_sort of 100 indices in the lists' order);
// ApplyModel on 10^5 rows next to the same for one object; a 10^4 × 10
// table filled cell by cell with and without a learner attached.

constexpr int kMblCols = 10;

/// Fixed pseudo-random values in [0, 1), column-major kMblCols × Rows.
Eigen::MatrixXd MblData(int Rows) {
  Eigen::MatrixXd D(kMblCols, Rows);
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (int r = 0; r < Rows; ++r) {
    for (int c = 0; c < kMblCols; ++c) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      D(c, r) = static_cast<double>(x >> 11) / 9007199254740992.0;
    }
  }
  return D;
}

void MblSetUp(vexa::TMemBasedLearner& L, const Eigen::MatrixXd& D) {
  vexa::TDataTable& T = *L.ModelData();
  T.Resize(kMblCols, static_cast<int32_t>(D.cols()));
  for (int r = 0; r < D.cols(); ++r) {
    for (int c = 0; c < kMblCols; ++c) {
      T.SetElem(c + 1, r + 1, D(c, r));
    }
  }
  L.SetAllVars(vexa::mblVarIndep);
}

/// The 100 nearest columns of D to column q (1-based rows, later row first on ties).
void EigenNearest(const Eigen::MatrixXd& D, const Eigen::VectorXd& q, std::vector<int>& Ix,
                  Eigen::VectorXd& Dist) {
  Dist = (D.colwise() - q).colwise().squaredNorm().cwiseSqrt().transpose();
  Ix.resize(static_cast<size_t>(D.cols()));
  std::iota(Ix.begin(), Ix.end(), 0);
  std::partial_sort(Ix.begin(), Ix.begin() + 100, Ix.end(), [&](int a, int b) {
    return Dist(a) < Dist(b) || (Dist(a) == Dist(b) && a > b);
  });
}

const Eigen::MatrixXd& MblData5000() {
  static const Eigen::MatrixXd D = MblData(5000);
  return D;
}

void BM_MblCalcNN(benchmark::State& State) {
  vexa::TMemBasedLearner L(nullptr);
  MblSetUp(L, MblData5000());
  L.CalcNNOfModelData();
  // Same lists as the brute force (random data: no ties to resolve).
  std::vector<int> Ix;
  Eigen::VectorXd Dist;
  for (int r : {0, 1234, 4999}) {
    EigenNearest(MblData5000(), MblData5000().col(r), Ix, Dist);
    for (int s = 0; s < 100; ++s) {
      if (L.GetkNNofModelData(s + 1, r + 1) != Ix[static_cast<size_t>(s)] + 1) {
        std::fprintf(stderr, "neighbour lists differ from the brute force (row %d, slot %d)\n", r + 1, s + 1);
        std::abort();
      }
    }
  }
  for (auto _ : State) {
    L.CalcNNOfModelData();
    benchmark::DoNotOptimize(L.GetkNNofModelData(100, 5000));
  }
}
BENCHMARK(BM_MblCalcNN)->Unit(benchmark::kMillisecond);

void BM_MblCalcNNEigen(benchmark::State& State) {
  const Eigen::MatrixXd& D = MblData5000();
  const auto n = static_cast<size_t>(D.cols());
  std::vector<std::vector<int>> List(100, std::vector<int>(n));
  std::vector<std::vector<double>> Dists(100, std::vector<double>(n));
  std::vector<int> Ix;
  Eigen::VectorXd Dist;
  for (auto _ : State) {
    for (size_t r = 0; r < n; ++r) {
      EigenNearest(D, D.col(static_cast<Eigen::Index>(r)), Ix, Dist);
      for (size_t s = 0; s < 100; ++s) {
        List[s][r] = Ix[s] + 1;
        Dists[s][r] = Dist(Ix[s]);
      }
    }
    benchmark::DoNotOptimize(List[99].data());
  }
}
BENCHMARK(BM_MblCalcNNEigen)->Unit(benchmark::kMillisecond);

const Eigen::MatrixXd& MblData100k() {
  static const Eigen::MatrixXd D = MblData(100000);
  return D;
}

void BM_MblApplyModel(benchmark::State& State) {
  vexa::TMemBasedLearner L(nullptr);
  MblSetUp(L, MblData100k());
  L.SetVarType(kMblCols, vexa::mblVarTarget);
  L.SetNumNearestNb(10);
  L.SetLocalModel(vexa::mblLMWgtGauss);
  vexa::TDoubleArray Sensor(kMblCols, 0.5);
  for (auto _ : State) {
    Sensor.assign(kMblCols, 0.5);
    benchmark::DoNotOptimize(L.ApplyModel(Sensor, 0, 0));
  }
}
BENCHMARK(BM_MblApplyModel)->Unit(benchmark::kMillisecond);

void BM_MblApplyModelEigen(benchmark::State& State) {
  // The independent columns 1..9 of the same data, one object at 0.5.
  const Eigen::MatrixXd D = MblData100k().topRows(kMblCols - 1);
  const Eigen::VectorXd q = Eigen::VectorXd::Constant(kMblCols - 1, 0.5);
  std::vector<int> Ix;
  Eigen::VectorXd Dist;
  for (auto _ : State) {
    EigenNearest(D, q, Ix, Dist);
    benchmark::DoNotOptimize(Ix.data());
  }
}
BENCHMARK(BM_MblApplyModelEigen)->Unit(benchmark::kMillisecond);

/// 10^4 × 10 cells written one by one through SetElem.
void FillCellByCell(vexa::TDataTable& T) {
  for (int32_t r = 1; r <= 10000; ++r) {
    for (int32_t c = 1; c <= 10; ++c) {
      T.SetElem(c, r, r + 0.1 * c);
    }
  }
}

void BM_MblFillTable(benchmark::State& State) {
  vexa::TDataTable T(nullptr);
  T.Resize(10, 10000);
  for (auto _ : State) {
    FillCellByCell(T);
    benchmark::DoNotOptimize(T.NumericData());
  }
}
BENCHMARK(BM_MblFillTable)->Unit(benchmark::kMillisecond);

void BM_MblFillTableWithLearner(benchmark::State& State) {
  vexa::TMemBasedLearner L(nullptr);
  L.ModelData()->Resize(10, 10000);
  for (auto _ : State) {
    FillCellByCell(*L.ModelData());
    benchmark::DoNotOptimize(L.ModelData()->NumericData());
  }
}
BENCHMARK(BM_MblFillTableWithLearner)->Unit(benchmark::kMillisecond);

}  // namespace
