// The loader that picks the decoder by the first bytes
// (LoadPictureFromStream, DetectImageFormat, ProbeImageHeader). Contract:
// only EInvalidGraphic escapes, and then the picture is unchanged; the
// stream position is kept by the probes; when the probe accepts the header,
// a successful load has the format and size it announced.

#include "FuzzImages.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  ImageSetup();
  TMemoryStream In;
  StreamOf(Data, Size, In);
  TImageFileFormat Detected = iffUnknown, Probed = iffUnknown;
  int32_t W = -1, H = -1;
  bool ProbeOk = false;
  CallGuarded<>("DetectImageFormat", [&] { Detected = DetectImageFormat(In); });
  CallGuarded<>("ProbeImageHeader", [&] { ProbeOk = ProbeImageHeader(In, Probed, W, H); });
  Require(In.Position() == 0, "the probes moved the stream");
  TBitmap B;
  PrefillPicture(B);
  const TShape Before = ShapeOf(B);
  if (CallGuarded<EInvalidGraphic>("LoadPictureFromStream", [&] { LoadPictureFromStream(In, B); })) {
    RequireUnchanged("LoadPictureFromStream", Before, ShapeOf(B));
    return 0;
  }
  Require(Detected != iffUnknown, "an unknown format loaded");
  // The probe may refuse what the decoder tolerates (libjpeg skips stray
  // bytes between segments); what it reports must be what loads.
  Require(!ProbeOk || (Probed == Detected && W == B.Width() && H == B.Height()),
          "ProbeImageHeader disagrees with the load");
  return 0;
}
