// Uses vexa_platform: the component model, and the version of the headers
// against the library loaded and the package found (VEXA_PACKAGE_VERSION:
// find_package's or pkg-config's version, passed by the build).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Vexa_classes.h"
#include "platform/Vexa_version.h"

int main() {
  vexa::TComponent owner(nullptr);
  auto* child = new vexa::TComponent(&owner);
  child->SetName("Child1");
  if (owner.ComponentCount() != 1 || owner.FindComponent("Child1") != child) return 1;

  const std::string parts = std::to_string(VEXA_VERSION_MAJOR) + "." + std::to_string(VEXA_VERSION_MINOR) + "." +
                            std::to_string(VEXA_VERSION_PATCH);
  static_assert(VEXA_VERSION == VEXA_VERSION_MAJOR * 10000 + VEXA_VERSION_MINOR * 100 + VEXA_VERSION_PATCH);
  if (parts != VEXA_VERSION_STRING || std::strcmp(vexa::VersionString(), VEXA_VERSION_STRING) != 0 ||
      parts != VEXA_PACKAGE_VERSION) {
    std::printf("version mismatch: macros %s (%s), library %s, package %s\n", parts.c_str(), VEXA_VERSION_STRING,
                vexa::VersionString(), VEXA_PACKAGE_VERSION);
    return 1;
  }
  std::printf("version %s\n", vexa::VersionString());
  std::printf("downstream ok\n");
  return 0;
}
