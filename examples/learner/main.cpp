// A memory-based learner on 200 examples of two inputs (in very different
// units) and two targets: a continuous value and a nominal class. The model
// is stored in the binary model file, loaded into a second learner, and
// used to estimate both targets of new objects with Gaussian-weighted
// neighbours and with a majority vote.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "datatable/Vexa_datatable.h"
#include "learning/Vexa_membl.h"

int main() {
  using namespace vexa;
  TMemBasedLearner teacher(nullptr);
  TDataTable& t = *teacher.ModelData();
  t.Resize(4, 200);
  t.SetColName(1, "temperature");
  t.SetColName(2, "pressure");
  t.SetColName(3, "yield");
  t.SetColName(4, "grade");
  for (const char* grade : {"low", "medium", "high"}) {
    t.AddNominalID(4, grade);  // the column becomes nominal: ordinals 0, 1, 2
  }
  for (int32_t r = 1; r <= 200; ++r) {
    const double temp = 20.0 + 0.3 * r;                      // 20 .. 80
    const double pres = 1000.0 + 400.0 * std::sin(r * 0.37);  // 600 .. 1400
    t.SetElem(1, r, temp);
    t.SetElem(2, r, pres);
    t.SetElem(3, r, 0.5 * temp + 0.01 * pres);
    t.SetElemNominal(4, r, temp < 40 ? "low" : temp < 60 ? "medium" : "high");
  }
  teacher.SetVarType(1, mblVarIndep);
  teacher.SetVarType(2, mblVarIndep);
  teacher.SetVarType(3, mblVarTarget);
  teacher.SetVarType(4, mblVarTarget);
  teacher.SetScalingMode(mblStandardized);  // both inputs count alike
  teacher.SetNumNearestNb(5);
  teacher.SetModelName("yield and grade");

  const std::string file = (std::filesystem::temp_directory_path() / "vexa_example_learner.mbl").string();
  teacher.StoreModelBin(file, "plant 1");

  TMemBasedLearner mbl(nullptr);
  std::string id;
  if (mbl.LoadModelBin(file, id) != 0) {
    std::printf("cannot load %s\n", file.c_str());
    return 1;
  }
  std::filesystem::remove(file);
  std::printf("loaded \"%s\" (data id \"%s\"): %d examples, k = %d\n", mbl.ModelName().c_str(), id.c_str(),
              mbl.ModelData()->NrOfRows(), mbl.NumNearestNb());

  const double objects[3][2] = {{25.0, 900.0}, {50.0, 1200.0}, {75.0, 700.0}};
  for (const auto& o : objects) {
    TDoubleArray x{o[0], o[1], 0.0, 0.0};
    mbl.SetLocalModel(mblLMWgtGauss);
    const int32_t rc = mbl.ApplyModel(x, 0, 0);
    const double yield = x[2];
    x = {o[0], o[1], 0.0, 0.0};
    mbl.SetLocalModel(mblLMMajority);
    mbl.ApplyModel(x, 0, 0);
    const int32_t grade = static_cast<int32_t>(std::lround(x[3]));
    std::printf("temperature %.1f, pressure %.0f: yield %.3f (true %.3f), grade %s (result %d)\n", o[0], o[1], yield,
                0.5 * o[0] + 0.01 * o[1], mbl.ModelData()->NominalID(4, grade).c_str(), rc);
  }
  return 0;
}
