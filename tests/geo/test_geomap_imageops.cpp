// TGeoMap's image operations: SaveMap's JPEG decoded by libjpeg itself and
// its calibration reloaded, RenameMapImg that never overwrites, ResizeMap
// with its calibration and limits, the generated empty map and its
// calibration, CreateAndLoadEmptyMap.

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "GeoMapViewTest.h"
#include "geo/Vexa_geomap.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace vexa::testing {
namespace {

/// Width and height of a JPEG file as libjpeg reads them after decoding.
bool DecodeJpegSize(const std::string& FileName, int32_t& W, int32_t& H) {
  // Returns false only when the file cannot be opened; with libjpeg's standard error manager, a
  // fatal decode error ends the process.
  FILE* f = std::fopen(FileName.c_str(), "rb");
  if (f == nullptr) return false;
  jpeg_decompress_struct Info{};
  jpeg_error_mgr Err{};
  Info.err = jpeg_std_error(&Err);
  jpeg_create_decompress(&Info);
  jpeg_stdio_src(&Info, f);
  jpeg_read_header(&Info, TRUE);
  jpeg_start_decompress(&Info);
  // One row buffer holds output_width times output_components samples.
  std::vector<JSAMPLE> Row(static_cast<size_t>(Info.output_width) * Info.output_components);
  JSAMPROW Rows[1] = {Row.data()};
  while (Info.output_scanline < Info.output_height) jpeg_read_scanlines(&Info, Rows, 1);
  W = static_cast<int32_t>(Info.output_width);
  H = static_cast<int32_t>(Info.output_height);
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
  std::fclose(f);
  return true;
}

// 400 pixels span 4 degrees of longitude and 300 pixels span 3 degrees of latitude, so 100 pixels
// stand for one degree; (8.5, 22.0) lies at (200, 150).
void Calibrate(TGeoMap& Map) {
  Map.SetCalibModel(cmEquiRect);
  Map.AddCalibPoint(10.0, 20.0, 0, 0);
  Map.AddCalibPoint(10.0, 24.0, 400, 0);
  Map.AddCalibPoint(7.0, 20.0, 0, 300);
}

TEST_F(GeoMapViewTest, SaveMapWritesJpegAndCalibration) {
  TempDir Dir;
  // Without a map image, SaveMap writes no file at all.
  Map->SaveMap(Dir.File("none"), "id");  // no map: nothing
  EXPECT_FALSE(std::ifstream(Dir.File("none.jpg")).good());
  LoadCoordImage(400, 300);
  Calibrate(*Map);
  // The extension is replaced, so "area.map" yields area.jpg and area.xml next to each other.
  Map->SaveMap(Dir.File("area.map"), "id");
  EXPECT_EQ(Map->MapImgFile(), Dir.File("area.jpg"));
  int32_t W = 0, H = 0;
  ASSERT_TRUE(DecodeJpegSize(Dir.File("area.jpg"), W, H));
  EXPECT_EQ(W, 400);
  EXPECT_EQ(H, 300);
  TGeoMap Again(nullptr);
  ASSERT_TRUE(Again.LoadCalDataFromXML(Dir.File("area.xml"), "id"));
  EXPECT_EQ(Again.MapImgWidth(), 400);
  EXPECT_EQ(Again.CalibModel(), cmEquiRect);
  bool Valid = false;
  // Pixel x 100 is one degree east of 20.0 at the calibration's 100 pixels per degree.
  EXPECT_NEAR(Again.CalcLongitude(100, 0, Valid), 21.0, 1e-9);
  EXPECT_TRUE(Valid);
}

TEST_F(GeoMapViewTest, RenameMapImgNeverOverwrites) {
  TempDir Dir;
  LoadCoordImage(50, 40);
  Map->SaveMap(Dir.File("first"), "");
  std::ofstream(Dir.File("taken.jpg")) << "keep";
  // The name taken.jpg already exists, so the rename is refused and both files keep their
  // contents.
  EXPECT_FALSE(Map->RenameMapImg("taken"));
  EXPECT_EQ(Map->MapImgFile(), Dir.File("first.jpg"));
  EXPECT_TRUE(Map->RenameMapImg("/elsewhere/new name?.png"));  // reduced to "newname"
  // Only the reduced base name is kept; the image stays in its folder as a .jpg.
  EXPECT_EQ(Map->MapImgFile(), Dir.File("newname.jpg"));
  EXPECT_TRUE(std::ifstream(Dir.File("newname.jpg")).good());
  EXPECT_FALSE(std::ifstream(Dir.File("first.jpg")).good());
  // Nothing is left after the reduction, so there is no name to rename to.
  EXPECT_FALSE(Map->RenameMapImg("???"));
}

TEST_F(GeoMapViewTest, ResizeMapScalesImageAndCalibration) {
  LoadCoordImage(400, 300);
  Calibrate(*Map);
  Map->SetTopLeft(TPoint{30, 40});
  // Halving scales the image to 200 x 150, scales the calibration pixels with it (400 becomes 200)
  // and moves TopLeft back to (0, 0).
  Map->ResizeMap(0.5);
  EXPECT_EQ(Map->MapImgWidth(), 200);
  EXPECT_EQ(Map->MapImgHeight(), 150);
  EXPECT_EQ(Map->TopLeft(), (TPoint{0, 0}));
  EXPECT_EQ(Map->CalibData().CalQuads[1].MapX, 200);
  int32_t x = 0, y = 0;
  // The same position that lay at (200, 150) before now lies at half those pixels.
  ASSERT_TRUE(Map->CalcPixelCoords(8.5, 22.0, x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 75);
  Map->ResizeMap(int32_t{600});  // the longer edge
  EXPECT_EQ(Map->MapImgWidth(), 600);
  // 200 x 150 scaled so that its longer edge becomes 600 gives 600 x 450.
  EXPECT_EQ(Map->MapImgHeight(), 450);
  // Zero, negative and NaN factors leave the map as it was.
  for (const double Bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    Map->ResizeMap(Bad);
    EXPECT_EQ(Map->MapImgWidth(), 600);
  }
  Map->ResizeMap(int32_t{0});
  EXPECT_EQ(Map->MapImgWidth(), 600);
  // Above the pixel limit: the message, nothing changed.
  EXPECT_THROW_MSG(Map->ResizeMap(4.0), EVexaGeoMapError,
                   "Component \"Map1\": Cannot use map image, maximum of 3000000 pixels exceeded (size of map is "
                   "2400 x 1800)");
  EXPECT_EQ(Map->MapImgWidth(), 600);
  EXPECT_EQ(Map->CalibData().CalQuads[1].MapX, 600);
}

TEST_F(GeoMapViewTest, EmptyMapAndItsCalibration) {
  int32_t Calls = 0;
  // The corners are passed as (50, 16) and (46, 10); the callback receives them ordered as low 46,
  // 10 and high 50, 16.
  Map->CreateEmptyMapInMemory(50, 16, 46, 10, 1, 2, 330, 260, true,
                              [&](TObject*, TCanvas& C, double LatLow, double LongLow, double LatHigh,
                                  double LongHigh, int32_t Wid, int32_t Hgt) {
                                ++Calls;
                                EXPECT_EQ((std::vector<double>{LatLow, LongLow, LatHigh, LongHigh}),
                                          (std::vector<double>{46, 10, 50, 16}));
                                EXPECT_EQ(Wid, 330);
                                EXPECT_EQ(Hgt, 260);
                                C.SetPixels(5, 5, clRed);
                              });
  EXPECT_EQ(Calls, 1);
  EXPECT_EQ(Map->MapImgFile(), "$unknown$");
  EXPECT_EQ(ColorAt(Map->MapBitmap(), 5, 5), clRed);
  EXPECT_EQ(ColorAt(Map->MapBitmap(), 30, 100), clBlack);  // the frame 30 inside
  EXPECT_EQ(Map->CalibModel(), cmEquiRect);
  const TCalibData& D = Map->CalibData();
  EXPECT_EQ(D.Caption, "Map generated by TGeoMap");
  // The three grid rows by three grid columns give nine points.
  ASSERT_EQ(D.NumCalQuads, 9);
  // Row i, column j at (round((Wid − 60)·j/2 + 30), round(Hgt − 30 − (Hgt − 60)·i/2)).
  EXPECT_EQ((std::vector<int32_t>{D.CalQuads[5].MapX, D.CalQuads[5].MapY}), (std::vector<int32_t>{300, 130}));
  EXPECT_EQ(D.CalQuads[5].Latitude, 48.0);
  EXPECT_EQ(D.CalQuads[5].Longitude, 16.0);
  bool Valid = false;
  // (165, 30) is the middle of the top frame line, which is latitude 50.
  EXPECT_NEAR(Map->CalcLatitude(165, 30, Valid), 50.0, 1e-9);
  // Without the grid the points sit on the edges; sizes at least 100.
  Map->CreateEmptyMapInMemory(0, 0, 1, 1, 0, -1, 10, 10, false, nullptr);
  EXPECT_EQ(Map->MapImgWidth(), 100);
  EXPECT_EQ(Map->CalibData().CalQuads[8].MapX, 100);
  EXPECT_EQ(Map->CalibData().CalQuads[8].MapY, 0);
  // Oversized: the pixel-limit message before any memory is taken.
  EXPECT_THROW_MSG(Map->CreateEmptyMapInMemory(0, 0, 1, 1, 1, 1, 100000, 100000, true, nullptr), EVexaGeoMapError,
                   "Component \"Map1\": Cannot use map image, maximum of 3000000 pixels exceeded (size of map is "
                   "100000 x 100000)");
  // The refused call leaves the previous 100-pixel map in place.
  EXPECT_EQ(Map->MapImgWidth(), 100);
  // A tiny spacing draws no grid lines rather than millions.
  Map->CreateEmptyMapInMemory(0, 0, 1, 1, 1e-9, 1e-9, 200, 200, true, nullptr);
  EXPECT_EQ(ColorAt(Map->MapBitmap(), 100, 100), clWhite);
}

TEST_F(GeoMapViewTest, CreateAndLoadEmptyMap) {
  TempDir Dir;
  // The base name gets both extensions: world.xml for the calibration and world.jpg for the image.
  Map->CreateAndLoadEmptyMap(Dir.File("world"), -60, -180, 80, 180, 30, 60, 720, 400, nullptr);
  EXPECT_EQ(Map->CalibDataFile(), Dir.File("world.xml"));
  EXPECT_EQ(Map->MapImgFile(), Dir.File("world.jpg"));
  EXPECT_EQ(Map->MapImgWidth(), 720);
  EXPECT_EQ(Map->CalibModel(), cmEquiRect);
  int32_t x = 0, y = 0;
  // The north-east corner lies 30 pixels inside the frame: x = 720 − 30 = 690 and y = 30.
  ASSERT_TRUE(Map->CalcPixelCoords(80, 180, x, y));
  EXPECT_EQ(x, 690);
  EXPECT_EQ(y, 30);
}

}  // namespace
}  // namespace vexa::testing
