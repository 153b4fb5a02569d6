// TPNGImage::LoadFromStream. Contract: only EInvalidGraphic escapes, and
// then the picture is unchanged; what loads round-trips through
// SaveToStream.

#include "FuzzImages.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  ImageSetup();
  TMemoryStream In;
  StreamOf(Data, Size, In);
  TBitmap Start;
  PrefillPicture(Start);
  TPNGImage P;
  P.Assign(Start);
  const TShape Before = ShapeOf(P.Bitmap());
  if (CallGuarded<EInvalidGraphic>("TPNGImage::LoadFromStream", [&] { P.LoadFromStream(In); })) {
    RequireUnchanged("TPNGImage::LoadFromStream", Before, ShapeOf(P.Bitmap()));
    return 0;
  }
  TMemoryStream Out;
  P.SaveToStream(Out);
  Out.Seek(0, soBeginning);
  TPNGImage Again;
  Again.LoadFromStream(Out);
  RequireSame("TPNGImage", ShapeOf(P.Bitmap()), ShapeOf(Again.Bitmap()));
  return 0;
}
