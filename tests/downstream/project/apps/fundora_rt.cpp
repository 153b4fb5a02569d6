// Uses fundora_rt: one step of the CRC-32 register.
#include <cstdio>

#include "fundora/Vexa_dstruct.h"

int main() {
  // CRC-32 of the single byte 'a' is 0xE8B7BE43.
  if ((vexa::CalcNextCRC32('a', 0xFFFFFFFFu) ^ 0xFFFFFFFFu) != 0xE8B7BE43u) return 1;
  std::printf("downstream ok\n");
  return 0;
}
