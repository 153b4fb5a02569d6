// ReadSystemInformation: the input is the data file (.vexagdd) of a
// geographic database. Contract: EReadError exactly when the file is
// shorter than its 260-byte header; otherwise the header's fields, with the
// description cut to its 63-byte field.

#include <filesystem>

#include "FuzzContract.h"
#include "geo/Vexa_geodb.h"
#include "platform/Vexa_exceptions.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  static const TScratchFile File("geodb_sysinfo.vexagdd");
  File.Write(Bytes(Data, Size));
  TgdbSystemData S;
  const bool Raised =
      CallGuarded<EReadError>("ReadSystemInformation", [&] { S = ReadSystemInformation(File.Path()); });
  Require(Raised == (Size < 260), "ReadSystemInformation: raises exactly for a short file");
  if (!Raised) {
    Require(S.Description.size() <= 63, "description longer than its field");
    Require(S.Description.size() == std::min<size_t>(Data[8], 63), "description length");
  }
  return 0;
}
