#pragma once
// Creating a control for a gallery sheet in one call: owned by Owner, shown on
// Parent at the given bounds.

#include <cstdint>

#include "platform/ui/Vexa_controls.h"

namespace vexa::tools {

template <typename T>
T* Place(TWinControl& Parent, TComponent& Owner, int32_t X, int32_t Y, int32_t W, int32_t H) {
  auto* control = new T(&Owner);
  control->SetParent(&Parent);
  control->SetBounds(X, Y, W, H);
  return control;
}

}  // namespace vexa::tools
