// Uses vexa_platform: the component model.
#include <cstdio>

#include "platform/Vexa_classes.h"

int main() {
  vexa::TComponent owner(nullptr);
  auto* child = new vexa::TComponent(&owner);
  child->SetName("Child1");
  if (owner.ComponentCount() != 1 || owner.FindComponent("Child1") != child) return 1;
  std::printf("downstream ok\n");
  return 0;
}
