// TGeoMap: the map image the calibration belongs to — loading it from a
// file (size checked from the header before decoding, decoded aside),
// taking a bitmap, forgetting it.

#include "foundation/Vexa_errors.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "platform/Vexa_numtext.h"

namespace vexa {

// Throws EVexaGeoMapError when the pixel count is above MaxMapImagePixels; a size exactly at the
// limit passes. The product is formed in 64 bits.
void TGeoMap::CheckMapImageSize(int64_t Width, int64_t Height) const {
  if (Width * Height > MaxMapImagePixels) {
    throw EVexaGeoMapError(ComponentMessage(*this, "\": Cannot use map image, maximum of " +
                                                       IntToStr(MaxMapImagePixels) + " pixels exceeded (size of map is " +
                                                       IntToStr(Width) + " x " + IntToStr(Height) + ")"));
  }
}

// The pixels go into FGrafBmp first and the size is read back from FGrafBmp, so extents and
// resolution are computed from what was actually stored before the repaint is queued.
void TGeoMap::CommitMapImage(TBitmap& Decoded, const std::string& Name) {
  FGrafBmp->TakePixelsFrom(Decoded);
  FMapImgName = Name;
  FMapImgWidth = FGrafBmp->Width();
  FMapImgHeight = FGrafBmp->Height();
  CalcExtentsAndResolution();
  Invalidate();
}

void TGeoMap::ForgetMapImage() {
  TBitmap Empty;
  FGrafBmp->TakePixelsFrom(Empty);
  FMapImgName.clear();
  FMapImgWidth = 0;
  FMapImgHeight = 0;
  CalcExtentsAndResolution();
  Invalidate();
}

// The OnMapImageRequest handler may replace the file name to open, but the name stored on success
// is still Name as passed in.
void TGeoMap::SetMapImgName(const std::string& Name) {
  std::string FileName = Name;
  if (OnMapImageRequest) {
    OnMapImageRequest(this, FileName);
  }
  // A name that isn't a regular file drops the current image instead of throwing.
  if (!geomap_detail::IsRegularFile(FileName)) {
    ForgetMapImage();
    return;
  }
  TFileStream File(FileName, fmOpenRead);
  TImageFileFormat Format = iffUnknown;
  int32_t Width = 0, Height = 0;
  // When the header can be read, an oversized image is refused before any decoding. When it can't,
  // the format stays unknown and the generic loader is tried.
  if (ProbeImageHeader(File, Format, Width, Height)) {
    CheckMapImageSize(Width, Height);
  }
  TBitmap Decoded;
  if (Format == iffJPEG) {
    TJPEGImage Jpeg;
    Jpeg.OnProgress = OnDataLoading;
    Jpeg.LoadFromStream(File);
    Decoded.Assign(Jpeg.Bitmap());
  } else {
    LoadPictureFromStream(File, Decoded);
  }
  // Checked again on the decoded size, which covers headers that could not be probed.
  CheckMapImageSize(Decoded.Width(), Decoded.Height());
  CommitMapImage(Decoded, Name);
}

// A null bitmap leaves the current image unchanged.
void TGeoMap::SetMapBitMap(const TBitmap* Value) {
  if (Value == nullptr) {
    return;
  }
  CheckMapImageSize(Value->Width(), Value->Height());
  TBitmap Copy;
  Copy.Assign(*Value);
  // The image is committed from a local bitmap assigned from Value, under the name "$unknown$".
  CommitMapImage(Copy, "$unknown$");
}

// Drops the image and then the calibration data.
void TGeoMap::Clear() {
  ForgetMapImage();
  ClearCalibData();
}

}  // namespace vexa
