// TGeoMap's image operations: saving the map as JPEG with its calibration,
// renaming the image file, rescaling the image with its calibration, the
// generated empty map and the clipboard copy of the view.

#include <algorithm>
#include <cmath>

#include "foundation/Vexa_math1.h"
#include "fundora/Vexa_stringl.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geocalib.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "platform/Vexa_fileutils.h"
#include "platform/Vexa_intmath.h"
#include "platform/graphics/Vexa_clipbrd.h"

namespace vexa {

using geomap_detail::TViewFrame;

namespace {

/// Image pixel scaled by the factor (saturated).
int32_t Scaled(int32_t Pixel, double Factor) { return RoundToInt32(Pixel * Factor); }

}  // namespace

// Nothing is written without an image. The bitmap is saved as JPEG under FileName with its
// extension replaced by .jpg, FMapImgName then names that JPEG, and the calibration is written
// beside it as .xml with DataID. For example, "maps/area.bmp" gives "maps/area.jpg" and
// "maps/area.xml".
void TGeoMap::SaveMap(const std::string& FileName, const std::string& DataID) {
  if (FMapImgWidth < 1 || FMapImgHeight < 1) {
    return;
  }
  const std::string JpegName = ChangeFileExt(FileName, ".jpg");
  TJPEGImage Jpeg;
  Jpeg.Assign(*FGrafBmp);
  Jpeg.SaveToFile(JpegName);
  FMapImgName = JpegName;
  SaveCalDataAsXML(ChangeFileExt(FileName, ".xml"), DataID);
}

// Only the base name is taken from Name, after ReduceStringToFN83CompliantChars. The directory and
// extension stay those of the current image. It fails on an empty base or when no image name is
// set.
bool TGeoMap::RenameMapImg(const std::string& Name) {
  const std::string Reduced = ReduceStringToFN83CompliantChars(ExtractFileName(Name));
  const std::string Base = ChangeFileExt(Reduced, "");
  if (Base.empty() || FMapImgName.empty()) {
    return false;
  }
  const std::string NewName = ExtractFilePath(FMapImgName) + Base + ExtractFileExt(FMapImgName);
  // An image file that exists on disk is renamed, and a failed rename keeps the old name; a name
  // with no file behind it is just replaced.
  if (geomap_detail::IsRegularFile(FMapImgName) && !RenameFile(FMapImgName, NewName)) {
    return false;
  }
  FMapImgName = NewName;
  return true;
}

void TGeoMap::ResizeMap(double Magnification) {
  // Non-finite or non-positive factors and an empty map are ignored. Each edge is rounded and kept
  // at least 1 pixel, and the new size is checked before the bitmap is allocated.
  if (!std::isfinite(Magnification) || Magnification <= 0 || FMapImgWidth < 1 || FMapImgHeight < 1) {
    return;
  }
  const int64_t NewW = std::max<int64_t>(1, RoundToInt64(FMapImgWidth * Magnification));
  const int64_t NewH = std::max<int64_t>(1, RoundToInt64(FMapImgHeight * Magnification));
  CheckMapImageSize(NewW, NewH);
  TBitmap Resized;
  Resized.SetPixelFormat(pf24bit);
  Resized.SetSize(static_cast<int32_t>(NewW), static_cast<int32_t>(NewH));
  // Halftone stretching when FAntiAlias is set, nearest pixel otherwise.
  Resized.Canvas().SetStretchMode(FAntiAlias ? smHalftone : smNearest);
  Resized.Canvas().StretchDraw(Rect(0, 0, static_cast<int32_t>(NewW), static_cast<int32_t>(NewH)), *FGrafBmp);
  const std::string Name = FMapImgName;
  // Committed under the current image name; for example, 2000 x 1000 at 0.5 becomes 1000 x 500.
  CommitMapImage(Resized, Name);
  // Calibration pixels are scaled by the same factor so they keep pointing at the same places of
  // the image; at 0.5 a point at (400, 40) becomes (200, 20).
  TCalibData& Data = FCal->Data;
  for (int32_t i = 0; i < Data.NumCalLines; ++i) {
    TCalibLine& Line = Data.CalLines[static_cast<size_t>(i)];
    for (int32_t j = 0; j < Line.NumPoints; ++j) {
      TPoint& P = Line.CalPoints[static_cast<size_t>(j)];
      P = TPoint{Scaled(P.X, Magnification), Scaled(P.Y, Magnification)};
    }
  }
  for (int32_t i = 0; i < Data.NumCalQuads; ++i) {
    TCalQuad& Q = Data.CalQuads[static_cast<size_t>(i)];
    Q.MapX = Scaled(Q.MapX, Magnification);
    Q.MapY = Scaled(Q.MapY, Magnification);
  }
  // The view returns to the image origin before the calibration is recalculated.
  FTopLeft = TPoint{};
  RecalcCalibration();
}

void TGeoMap::ResizeMap(int32_t LongerEdgeLength) {
  if (LongerEdgeLength <= 0 || FMapImgWidth < 1 || FMapImgHeight < 1) {
    return;
  }
  // The factor comes from the longer edge: a 3000 x 2000 image asked for 1500 is resized by 0.5.
  ResizeMap(static_cast<double>(LongerEdgeLength) / std::max(FMapImgWidth, FMapImgHeight));
}

namespace {

/// The labelled grid of an empty map: a frame 30 pixels inside the edge, a
/// dashed frame at 26 and silver lines with their degrees every dLat, dLong.
void DrawEmptyMapGrid(TCanvas& C, double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat,
                      double dLong, int32_t Wid, int32_t Hgt) {
  C.Brush().SetStyle(bsClear);
  C.Font().SetColor(clBlack);
  // Draws a line at every multiple of Step within [Low, High]. For example, Low 47.3, High 48.9
  // and Step 0.5 give First 95 and Last 97, so lines at 47.5, 48.0 and 48.5. An empty or inverted
  // range draws nothing, as does Last - First reaching the pixel span.
  const auto Lines = [](double Low, double High, double Step, int32_t Pixels, auto Draw) {
    if (!(High > Low)) {
      return;
    }
    const double First = std::ceil(Low / Step), Last = std::floor(High / Step);
    if (!(Last - First < Pixels)) {
      return;  // more lines than pixels: left out
    }
    for (double k = First; k <= Last; ++k) {
      Draw(k * Step);
    }
  };
  Lines(LatLow, LatHigh, dLat, Hgt - 60, [&](double Lat) {
    // Latitude grows upward: LatLow sits on the bottom frame at Hgt - 30 and LatHigh on the top
    // frame at 30.
    const int32_t y = RoundToInt32(Hgt - 30 - (Lat - LatLow) / (LatHigh - LatLow) * (Hgt - 60));
    C.Pen().SetColor(clSilver);
    C.MoveTo(31, y);
    C.LineTo(Wid - 31, y);
    // The label shows the absolute degrees with the hemisphere letter, just above the line next to
    // the left frame.
    const std::string Label = DegreeToStr(std::fabs(Lat), dfDecDeg, 2) + (Lat < 0 ? " S " : " N ");
    C.TextOut(32, y - C.TextHeight(Label), Label);
  });
  Lines(LongLow, LongHigh, dLong, Wid - 60, [&](double Long) {
    // Longitude runs from LongLow on the left frame at 30 to LongHigh on the right at Wid - 30.
    // Labels sit right of each line, above the bottom frame.
    const int32_t x = RoundToInt32(30 + (Long - LongLow) / (LongHigh - LongLow) * (Wid - 60));
    C.Pen().SetColor(clSilver);
    C.MoveTo(x, 31);
    C.LineTo(x, Hgt - 31);
    const std::string Label = DegreeToStr(std::fabs(Long), dfDecDeg, 2) + (Long < 0 ? " W " : " E ");
    C.TextOut(x + 2, Hgt - 32 - C.TextHeight(Label), Label);
  });
  // The frames last, over the lines on the bounds.
  C.Pen().SetColor(clBlack);
  C.Rectangle(30, 30, Wid - 30, Hgt - 30);
  C.Pen().SetStyle(psDash);
  C.Rectangle(26, 26, Wid - 26, Hgt - 26);
  C.Pen().SetStyle(psSolid);
}

}  // namespace

void TGeoMap::CreateEmptyMapInMemory(double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat,
                                     double dLong, int32_t Wid, int32_t Hgt, bool ShowGrid,
                                     const TOnDrawMapDataEvent& OnDrawMapData) {
  // Non-finite bounds leave the map untouched. Reversed bounds are swapped, non-positive steps
  // become 1 degree and each side is at least 100 pixels.
  if (!std::isfinite(LatLow) || !std::isfinite(LongLow) || !std::isfinite(LatHigh) || !std::isfinite(LongHigh)) {
    return;
  }
  if (LatLow > LatHigh) std::swap(LatLow, LatHigh);
  if (LongLow > LongHigh) std::swap(LongLow, LongHigh);
  if (!(dLat > 0)) dLat = 1;
  if (!(dLong > 0)) dLong = 1;
  Wid = std::max(Wid, 100);
  Hgt = std::max(Hgt, 100);
  CheckMapImageSize(Wid, Hgt);
  TBitmap Map;
  Map.SetPixelFormat(pf24bit);
  Map.SetSize(Wid, Hgt);
  TCanvas& C = Map.Canvas();
  C.Font().Assign(Font());
  C.Brush().SetColor(clWhite);
  C.FillRect(Rect(0, 0, Wid, Hgt));
  if (ShowGrid) {
    DrawEmptyMapGrid(C, LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt);
  }
  if (OnDrawMapData) {
    OnDrawMapData(this, C, LatLow, LongLow, LatHigh, LongHigh, Wid, Hgt);
  }
  // Installed as "$unknown$" through SetMapBitMap. The calibration is cleared only afterwards,
  // then rebuilt from the bounds.
  SetMapBitMap(&Map);
  FTopLeft = TPoint{};
  ClearCalibData();
  TCalibData& Data = FCal->Data;
  Data.MapFName = "$unknown$";
  Data.Caption = "Map generated by TGeoMap";
  Data.Corners[gcoTopLeft] = TCoords{LatHigh, LongLow};
  Data.Corners[gcoBottomLeft] = TCoords{LatLow, LongLow};
  Data.Corners[gcoBottomRight] = TCoords{LatLow, LongHigh};
  Data.Corners[gcoTopRight] = TCoords{LatHigh, LongHigh};
  // Nine calibration quads on a 3 x 3 grid of low, middle and high latitude and longitude. With
  // the grid, their pixels sit on the 30-pixel frame, so Wid 400 gives x of 30, 200 and 370.
  // Without it they span the whole image: 0, 200 and 400. Index i = 0 is LatLow, at the bottom.
  const double Lats[3] = {LatLow, (LatLow + LatHigh) / 2, LatHigh};
  const double Longs[3] = {LongLow, (LongLow + LongHigh) / 2, LongHigh};
  Data.NumCalQuads = 0;
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t j = 0; j < 3; ++j) {
      const double x = ShowGrid ? (Wid - 60.0) * j / 2 + 30 : Wid * j / 2.0;
      const double y = ShowGrid ? Hgt - 30 - (Hgt - 60.0) * i / 2 : Hgt - Hgt * i / 2.0;
      Data.CalQuads[static_cast<size_t>(Data.NumCalQuads++)] =
          TCalQuad{Lats[i], Longs[j], RoundToInt32(x), RoundToInt32(y)};
    }
  }
  FCal->Model = cmEquiRect;
  RecalcCalibration();
}

void TGeoMap::CreateAndLoadEmptyMap(const std::string& FName, double LatLow, double LongLow, double LatHigh,
                                    double LongHigh, double dLat, double dLong, int32_t Wid, int32_t Hgt,
                                    const TOnDrawMapDataEvent& OnDrawMapData) {
  // Always drawn with the grid; the files are written only when an image is present afterwards.
  CreateEmptyMapInMemory(LatLow, LongLow, LatHigh, LongHigh, dLat, dLong, Wid, Hgt, true, OnDrawMapData);
  if (FMapImgWidth < 1) {
    return;
  }
  // Writes FName as .jpg with its .xml calibration, then points the calibration file name at that
  // .xml.
  SaveMap(FName, "");
  SetCalDatName(ChangeFileExt(FName, ".xml"));
}

void TGeoMap::CopyToClipboard() {
  // Does nothing without an image or with a zero-size control.
  if (FMapImgWidth < 1 || FMapImgHeight < 1 || Width() < 1 || Height() < 1) {
    return;
  }
  TBitmap View;
  // Composes the control's current view offscreen, so the clipboard gets the displayed pixels plus
  // a black frame one pixel inside the edge.
  ComposeToBitmap(View, ControlView());
  TCanvas& C = View.Canvas();
  C.Brush().SetStyle(bsSolid);
  C.Brush().SetColor(clBlack);
  C.FrameRect(Rect(1, 1, Width() - 1, Height() - 1));
  Clipboard().Assign(View);
}

}  // namespace vexa
