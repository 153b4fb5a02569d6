#pragma once
// Shared pieces of the map view tests: a map on a form of its size, a
// test image whose pixels tell their own coordinates, and shots.

#include <gtest/gtest.h>

#include "geo/Vexa_geomap.h"
#include "platform/graphics/Vexa_fonts.h"
#include "support/ControlTest.h"
#include "support/Pictures.h"

namespace vexa::testing {

/// A pixel colour that encodes its image coordinates (x, y < 256 each
/// wrap), so that a view shows which image pixel lands where.
inline TColor CoordColor(int32_t x, int32_t y) {
  return static_cast<TColor>((x & 0xFF) | ((y & 0xFF) << 8) | 0x400000);
}

/// A W x H image of CoordColor pixels.
inline void CoordImage(TBitmap& B, int32_t W, int32_t H) {
  B.SetSize(W, H);
  for (int32_t y = 0; y < H; ++y) {
    uint32_t* Row = B.ScanLine(y);
    for (int32_t x = 0; x < W; ++x) Row[x] = ColorToPixel(CoordColor(x, y));
  }
}

class GeoMapViewTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    PinTestFont();
    Form.SetBounds(0, 0, 200, 150);
    Form.SetColor(clWhite);
    Map = new TGeoMap(&Form);
    Map->SetName("Map1");
    Map->SetParent(&Form);
    Map->SetBounds(0, 0, 200, 150);
    Form.Show();
  }
  void TearDown() override {
    SetFontFileOverride("");
    ControlsTest::TearDown();
  }
  /// Gives the map a CoordImage of W x H.
  void LoadCoordImage(int32_t W, int32_t H) {
    TBitmap B;
    CoordImage(B, W, H);
    Map->SetMapBitMap(&B);
  }
  /// What the form shows now.
  const TBitmap& Shot() {
    Form.PaintTo(FShot);
    return FShot;
  }
  TForm Form{nullptr};
  TGeoMap* Map = nullptr;

private:
  TBitmap FShot;
};

}  // namespace vexa::testing
