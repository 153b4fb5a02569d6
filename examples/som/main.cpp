// A 6 × 6 self-organising map trained on 90 objects around three centres
// (two variables in very different units), then used to classify: prints
// the cell each centre maps to, the weights of that cell in data units,
// and the cell of a new object. The map is stored as XML and read back.

#include <cstdio>
#include <filesystem>

#include "learning/Vexa_kohonen.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/Vexa_vector.h"
#include "platform/Vexa_random.h"

int main() {
  using namespace vexa;
  const double Centres[3][2] = {{0, 100}, {5, 900}, {-4, 500}};
  TMatrix data(nullptr);
  data.Resize(2, 90);
  SetRandSeed(7);
  for (int32_t r = 1; r <= 90; ++r) {
    const auto& c = Centres[(r - 1) % 3];
    data.SetElem(1, r, c[0] + RandG(0.0, 0.5));
    data.SetElem(2, r, c[1] + RandG(0.0, 40.0));
  }

  TKohonen map(nullptr);
  map.SetSizeX(6);
  map.SetSizeY(6);
  map.SetDataMat(&data);
  map.StandardizeData();  // both variables count alike
  map.SetNrOfTrnSteps(60);
  map.SetInitialNeighbors(3);
  map.OnFeedback = [](TObject*, int32_t percent) {
    if (percent % 25 == 0) std::printf("training %d%%\n", percent);
  };
  map.Trainit();

  TVector in(nullptr);
  in.Resize(2);
  for (const auto& c : Centres) {
    in.SetElem(1, c[0]);
    in.SetElem(2, c[1]);
    int32_t ix = 0, iy = 0;
    double dist = 0;
    map.ApplyIt(&in, ix, iy, dist);
    std::printf("centre (%g, %g) -> cell (%d, %d), weights (%.2f, %.1f)\n", c[0], c[1], ix, iy,
                map.GetWeight(ix, iy, 1), map.GetWeight(ix, iy, 2));
  }

  const std::string file = (std::filesystem::temp_directory_path() / "vexa_example_som.xml").string();
  if (!map.SaveAsXMLFile(file, "clusters")) {
    std::puts("cannot write the map");
    return 1;
  }
  TKohonen loaded(nullptr);
  if (!loaded.LoadFromXMLFile(file, "clusters")) {
    std::puts("cannot read the map");
    return 1;
  }
  std::filesystem::remove(file);
  in.SetElem(1, 4.6);
  in.SetElem(2, 870);
  int32_t ix = 0, iy = 0;
  double dist = 0;
  loaded.ApplyIt(&in, ix, iy, dist);
  std::printf("new object (4.6, 870) -> cell (%d, %d) of the reloaded map\n", ix, iy);
  return 0;
}
