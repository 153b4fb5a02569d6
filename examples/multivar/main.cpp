// Principal components of a small data set, then k-means on the same rows:
// prints the explained variance shares, the first loading vector, and the
// sizes and centres of the clusters.

#include <cstdio>

#include "analysis/Vexa_math2.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_random.h"

int main() {
  using namespace vexa;
  // 60 objects with 3 variables around three centres.
  const double Centres[3][3] = {{0, 0, 0}, {4, 4, 1}, {0, 5, -2}};
  TMatrix data(nullptr);
  data.Resize(3, 60);
  SetRandSeed(42);
  for (int32_t r = 1; r <= 60; ++r) {
    const auto& c = Centres[(r - 1) % 3];
    for (int32_t v = 1; v <= 3; ++v) data.SetElem(v, r, c[v - 1] + RandG(0.0, 0.5));
  }

  if (!CalcPrincComp(&data, 0, 0, 0, 0, 1)) {  // mode 1: covariance
    std::puts("PCA failed");
    return 1;
  }
  std::puts("explained variance shares:");
  for (int32_t k = 1; k <= GetEigenSize(); ++k) std::printf("  PC%d %.4f\n", k, GetEigenResult(k, 0));
  std::printf("loadings of PC1: %.4f %.4f %.4f\n", GetEigenResult(1, 1), GetEigenResult(1, 2),
              GetEigenResult(1, 3));
  RemoveEigenMatrix();

  TMatrix centres(nullptr);
  TIntVector ix(nullptr), sizes(nullptr);
  const double ss = kMeansClustering(&data, 0, 0, 3, 7, &centres, &ix, &sizes);
  std::printf("k-means, within-cluster sum of squares %.4f\n", ss);
  for (int32_t k = 1; k <= 3; ++k) {
    std::printf("  cluster %d: %d objects, centre (%.3f, %.3f, %.3f)\n", k, sizes.Elem(k), centres.Elem(1, k),
                centres.Elem(2, k), centres.Elem(3, k));
  }
  return 0;
}
