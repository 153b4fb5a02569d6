// Uses calcora_rt: a matrix inverted after the package started.
#include <cstdio>

#include "foundation/Vexa_package.h"
#include "linalg/Vexa_matrix.h"

int main() {
  vexa::InitializeCalcora();
  vexa::TMatrix m(nullptr);
  m.Resize(2, 2);
  m.SetElem(1, 1, 2);
  m.SetElem(2, 2, 4);
  if (!m.Invert() || m.Elem(2, 2) != 0.25) return 1;
  std::printf("downstream ok\n");
  return 0;
}
