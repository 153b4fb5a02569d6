// TBitmap::LoadFromStream (BMP) and ProbeBMPHeader. Contract: only
// EInvalidGraphic escapes, and then the bitmap is unchanged; a probe that
// accepts the header agrees with a successful load on the size; what loads round-trips through
// SaveToStream; 15- and 16-bit pictures are written as 5-5-5, so for them
// a second round trip must change nothing.

#include "FuzzImages.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

void SaveAndLoad(const TBitmap& From, TBitmap& To) {
  TMemoryStream Out;
  From.SaveToStream(Out);
  Out.Seek(0, soBeginning);
  To.LoadFromStream(Out);
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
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
  TBitmap Again;
  SaveAndLoad(B, Again);
  if (B.PixelFormat() == pf15bit || B.PixelFormat() == pf16bit) {
    // Written as 5-5-5: colours of other bit-field widths move to the
    // nearest 5-bit level once, and stay there.
    TBitmap Twice;
    SaveAndLoad(Again, Twice);
    RequireSame("TBitmap BMP 16 bit", ShapeOf(Again), ShapeOf(Twice));
    return 0;
  }
  RequireSame("TBitmap BMP", ShapeOf(B), ShapeOf(Again));
  return 0;
}
