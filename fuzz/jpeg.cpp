// TJPEGImage::LoadFromStream. Contract: only EInvalidGraphic escapes, and
// then the picture is unchanged; progress percentages never decrease; what
// loads can be saved and loaded again with the same size (JPEG is lossy).

#include "FuzzImages.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  ImageSetup();
  TMemoryStream In;
  StreamOf(Data, Size, In);
  TBitmap Start;
  PrefillPicture(Start);
  TJPEGImage J;
  J.Assign(Start);
  int32_t LastPercent = -1;
  J.OnProgress = [&](TObject*, TProgressStage Stage, uint8_t Percent, bool, const TRect&, const std::string&) {
    if (Stage == psStarting) {
      LastPercent = -1;
    }
    Require(Percent >= LastPercent || Stage == psStarting, "TJPEGImage: progress went back");
    LastPercent = Percent;
  };
  const TShape Before = ShapeOf(J.Bitmap());
  if (CallGuarded<EInvalidGraphic>("TJPEGImage::LoadFromStream", [&] { J.LoadFromStream(In); })) {
    RequireUnchanged("TJPEGImage::LoadFromStream", Before, ShapeOf(J.Bitmap()));
    return 0;
  }
  J.OnProgress = nullptr;
  TMemoryStream Out;
  J.SaveToStream(Out);
  Out.Seek(0, soBeginning);
  TJPEGImage Again;
  Again.LoadFromStream(Out);
  RequireSame("TJPEGImage", ShapeOf(J.Bitmap(), false), ShapeOf(Again.Bitmap(), false));
  return 0;
}
