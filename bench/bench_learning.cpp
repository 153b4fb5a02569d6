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
#include <vector>

#include "learning/Vexa_kohonen.h"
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

}  // namespace
