// Uses vexa_x11: asks for a display that does not exist (no X server needed).
#include <cstdio>
#include <string>

#include "platform/x11/Vexa_x11.h"

int main() {
  std::string why;
  if (vexa::InstallX11Backend(why, ":no-such-display")) return 1;
  if (why.empty()) return 1;
  std::printf("downstream ok\n");
  return 0;
}
