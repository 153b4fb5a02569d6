// TBitmap::LoadFromStream (BMP) and ProbeBMPHeader. Contract: only
// EInvalidGraphic escapes, and then the bitmap is unchanged; a probe that
// accepts the header agrees with a successful load on the size; what loads round-trips through
// SaveToStream (except 16-bit pictures, written as 5-5-5).

#include "FuzzImages.h"

using namespace vexa;
using namespace vexa::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  ImageSetup();
  TMemoryStream In;
  StreamOf(Data, Size, In);
  int32_t W = -1, H = -1;
  bool Probed = false;
  CallGuarded<>("ProbeBMPHeader", [&] { Probed = ProbeBMPHeader(In, W, H); });
  In.Seek(0, soBeginning);

  TBitmap B;
  PrefillPicture(B);
  const TShape Before = ShapeOf(B);
  if (CallGuarded<EInvalidGraphic>("TBitmap::LoadFromStream", [&] { B.LoadFromStream(In); })) {
    RequireUnchanged("TBitmap::LoadFromStream", Before, ShapeOf(B));
    return 0;
  }
  Require(!Probed || (W == B.Width() && H == B.Height()), "ProbeBMPHeader disagrees with the load");
  if (B.PixelFormat() == pf16bit) {
    return 0;
  }
  TMemoryStream Out;
  B.SaveToStream(Out);
  Out.Seek(0, soBeginning);
  TBitmap Again;
  Again.LoadFromStream(Out);
  RequireSame("TBitmap BMP", ShapeOf(B), ShapeOf(Again));
  return 0;
}
