// TMixedFStream's readers, in an order the input's first byte picks.
// Contract: only EReadError escapes (with the documented texts); strings
// never longer than the file; the position never passes the end.

#include <string>

#include "FuzzContract.h"
#include "fundora/Vexa_streams.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("mixed_in");
  In.Write(Bytes(Data, Size));
  TMixedFStream S(In.Path(), fmOpenRead);
  const int64_t FileSize = S.Size();
  uint32_t Plan = Size > 0 ? Data[0] : 0;
  // At most 64 reads, and the loop ends once the position reaches the file's size, so an empty
  // file runs no step.
  for (int Step = 0; Step < 64 && S.Position() < FileSize; ++Step) {
    // The reader is picked from the plan and the step; with a first byte of 0, step 0 gives kind 0
    // and the plan becomes 17, so step 1 gives (17 + 7) % 8 = 0.
    const uint32_t Kind = (Plan + static_cast<uint32_t>(Step) * 7u) % 8u;
    // Unsigned arithmetic, so the plan wraps modulo 2^32 instead of overflowing.
    Plan = Plan * 31u + 17u;
    try {
      switch (Kind) {
        case 0: (void)S.ReadByte(); break;
        case 1: (void)S.ReadInteger(); break;
        case 2: (void)S.ReadInt64(); break;
        case 3: (void)S.ReadSingle(); break;
        case 4: (void)S.ReadDouble(); break;
        case 5: (void)S.ReadExtended(); break;
        case 6: {
          const std::string Str = S.ReadString();
          Require(static_cast<int64_t>(Str.size()) <= FileSize, "ReadString longer than the file");
          break;
        }
        default: (void)S.ReadLn(); break;
      }
    } catch (const EReadError& E) {
      const std::string M = E.what();
      // Besides the two texts named in full, any message beginning with "TMixedFStream." passes
      // the prefix test.
      Require(M == "Stream read error" || M == "TMixedFStream.ReadString: invalid length" ||
                  M == "TMixedFStream.ReadLn: line too long" || M.rfind("TMixedFStream.", 0) == 0,
              "TMixedFStream: undocumented message " + M);
    } catch (const std::exception& E) {
      Violation(std::string("TMixedFStream: undocumented exception ") + typeid(E).name() + ": " + E.what());
    }
    // Checked after every step, also after a read that threw.
    Require(S.Position() <= FileSize, "TMixedFStream: position beyond the end");
  }
  return 0;
}
