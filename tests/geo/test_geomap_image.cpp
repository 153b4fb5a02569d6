// The map image of TGeoMap: formats by content, the pixel limit checked
// from the header before decoding, failures that keep the old image, and
// missing files, FIFOs and folders that clear it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "geo/Vexa_geomap.h"
#include "platform/Vexa_datastreams.h"
#include "platform/graphics/Vexa_imagefiles.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using testing::TempDir;

void Paint(TBitmap& B, int32_t Width, int32_t Height) {
  B.SetSize(Width, Height);
  B.Canvas().SetPixels(1, 1, clRed);
}

std::string SavePNG(const TempDir& Dir, const std::string& Name, int32_t Width, int32_t Height) {
  TBitmap B;
  Paint(B, Width, Height);
  TPNGImage Png;
  Png.Assign(B);
  Png.SaveToFile(Dir.File(Name));
  return Dir.File(Name);
}

/// The first bytes of a PNG whose header announces Width x Height; nothing follows.
std::string ForgedPNGHeader(uint32_t Width, uint32_t Height) {
  std::string S = "\x89PNG\r\n\x1a\n";
  S += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (const uint32_t v : {Width, Height}) {
    for (int Shift = 24; Shift >= 0; Shift -= 8) S += static_cast<char>((v >> Shift) & 0xFF);
  }
  return S + std::string("\x08\x02\0\0\0", 5) + std::string(4, '\0');
}

/// A JPEG start of image and frame header announcing Width x Height.
std::string ForgedJPEGHeader(uint16_t Width, uint16_t Height) {
  std::string S = "\xFF\xD8\xFF\xC0";
  S += std::string("\x00\x11\x08", 3);
  S += static_cast<char>(Height >> 8);
  S += static_cast<char>(Height & 0xFF);
  S += static_cast<char>(Width >> 8);
  S += static_cast<char>(Width & 0xFF);
  return S + std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
}

class GeoMapImage : public ::testing::Test {
protected:
  void SetUp() override {
    Map.SetName("Map1");
    Map.SetMapImgName(SavePNG(Dir, "old.png", 40, 30));
    ASSERT_EQ(Map.MapImgWidth(), 40);
  }
  void ExpectOldImage() {
    EXPECT_EQ(Map.MapImgFile(), Dir.File("old.png"));
    EXPECT_EQ(Map.MapImgWidth(), 40);
    EXPECT_EQ(Map.MapImgHeight(), 30);
    EXPECT_EQ(Map.MapBitmap().Width(), 40);
  }
  static std::string LimitMessage(int64_t Width, int64_t Height) {
    return "Component \"Map1\": Cannot use map image, maximum of 3000000 pixels exceeded (size of map is " +
           std::to_string(Width) + " x " + std::to_string(Height) + ")";
  }

  TempDir Dir;
  TGeoMap Map{nullptr};
};

TEST_F(GeoMapImage, LoadsEveryFormatByContent) {
  TBitmap Source;
  Paint(Source, 64, 48);
  Source.SaveToFile(Dir.File("bmp.jpg"));  // a BMP under another extension
  TJPEGImage Jpeg;
  Jpeg.Assign(Source);
  Jpeg.SaveToFile(Dir.File("photo.bin"));
  std::vector<TProgressStage> Stages;
  Map.OnDataLoading = [&](TObject*, TProgressStage Stage, uint8_t, bool, const TRect&, const std::string&) {
    Stages.push_back(Stage);
  };
  for (const std::string Name : {"bmp.jpg", "photo.bin"}) {
    Map.SetMapImgName(Dir.File(Name));
    EXPECT_EQ(Map.MapImgFile(), Dir.File(Name));
    EXPECT_EQ(Map.MapImgWidth(), 64);
    EXPECT_EQ(Map.MapImgHeight(), 48);
  }
  ASSERT_FALSE(Stages.empty());  // the JPEG reported its progress
  EXPECT_EQ(Stages.front(), psStarting);
  EXPECT_EQ(Stages.back(), psEnding);
  // OnMapImageRequest redirects; the name stays the one asked for.
  Map.OnMapImageRequest = [&](TObject*, std::string& Name) { Name = Dir.File("old.png"); };
  Map.SetMapImgName("anything.jpg");
  EXPECT_EQ(Map.MapImgFile(), "anything.jpg");
  EXPECT_EQ(Map.MapImgWidth(), 40);
}

TEST_F(GeoMapImage, PixelLimitIsCheckedFromTheHeader) {
  // 853 x 3517 = 3 000 001 pixels.
  const std::string Big = SavePNG(Dir, "big.png", 853, 3517);
  EXPECT_THROW_MSG(Map.SetMapImgName(Big), EVexaGeoMapError, LimitMessage(853, 3517));
  ExpectOldImage();
  // Forged headers far beyond it, with no pixel data behind: refused before decoding.
  const std::string Png = Dir.Write("forged.png", ForgedPNGHeader(60000, 60000));
  EXPECT_THROW_MSG(Map.SetMapImgName(Png), EVexaGeoMapError, LimitMessage(60000, 60000));
  const std::string Jpg = Dir.Write("forged.jpg", ForgedJPEGHeader(60000, 60000));
  EXPECT_THROW_MSG(Map.SetMapImgName(Jpg), EVexaGeoMapError, LimitMessage(60000, 60000));
  ExpectOldImage();
  // A bitmap handed over is held to the same limit.
  TBitmap Wide;
  Paint(Wide, 3001, 1000);
  EXPECT_THROW_MSG(Map.SetMapBitMap(&Wide), EVexaGeoMapError, LimitMessage(3001, 1000));
  ExpectOldImage();
  // Exactly at the limit is fine.
  TBitmap Full;
  Paint(Full, 3000, 1000);
  Map.SetMapBitMap(&Full);
  EXPECT_EQ(Map.MapImgFile(), "$unknown$");
  EXPECT_EQ(Map.MapImgWidth(), 3000);
}

TEST_F(GeoMapImage, UndecodableFileKeepsTheOldImage) {
  std::string Broken = TempDir::Read(SavePNG(Dir, "broken.png", 20, 20));
  Broken.resize(Broken.size() / 2);
  for (const std::string& Bytes : {Broken, std::string("not a picture at all")}) {
    EXPECT_THROW(Map.SetMapImgName(Dir.Write("bad.png", Bytes)), EInvalidGraphic);
    ExpectOldImage();
  }
}

TEST_F(GeoMapImage, MissingFileFifoOrFolderClearsTheImage) {
  ASSERT_EQ(mkfifo(Dir.File("fifo.png").c_str(), 0600), 0);
  for (const std::string& Name : {Dir.File("none.png"), Dir.File("fifo.png"), Dir.Path().string(), std::string()}) {
    SCOPED_TRACE(Name);
    Map.SetMapImgName(Dir.File("old.png"));
    Map.SetMapImgName(Name);
    EXPECT_EQ(Map.MapImgFile(), "");
    EXPECT_EQ(Map.MapImgWidth(), 0);
    EXPECT_EQ(Map.MapImgHeight(), 0);
    EXPECT_TRUE(Map.MapBitmap().Empty());
  }
  // SetCalDatName of a missing file forgets the image too.
  Map.SetMapImgName(Dir.File("old.png"));
  Map.SetCalDatName(Dir.File("none.xml"));
  EXPECT_EQ(Map.MapImgWidth(), 0);
  EXPECT_EQ(Map.CalibDataFile(), "");
}

// A calibration is committed before its image; an image that cannot be
// used leaves the map without image and the error propagates.
TEST_F(GeoMapImage, CalibrationLoadsItsImage) {
  const std::string Cal =
      "<geomap sig=\"Corvel\" vers=\"1.0\" id=\"a\" model=\"equirect\" map=\"MAP\" caption=\"c\">\n"
      "<calquads npoints=\"3\">\n[10.0,20.0,0,0] [10.0,21.0,40,0] [9.0,20.0,0,30] \n</calquads>\n</geomap>\n";
  const auto WithMap = [&](const std::string& Image) {
    std::string S = Cal;
    return S.replace(S.find("MAP"), 3, Image);
  };
  const std::string Good = Dir.Write("good.xml", WithMap(SavePNG(Dir, "map.png", 80, 60)));
  Map.SetCalDatName(Good);
  EXPECT_EQ(Map.CalibDataFile(), Good);
  EXPECT_EQ(Map.MapImgWidth(), 80);
  EXPECT_DOUBLE_EQ(Map.CalibData().Corners[gcoBottomRight].Longit, 22.0);  // extents from the image's size
  EXPECT_GT(Map.CalibData().Resolution, 0.0);

  Map.SetMapImgName(Dir.File("old.png"));
  const std::string Big = Dir.Write("big.xml", WithMap(Dir.Write("forged.png", ForgedPNGHeader(5000, 5000))));
  EXPECT_THROW_MSG(Map.LoadCalDataFromXML(Big, ""), EVexaGeoMapError, LimitMessage(5000, 5000));
  EXPECT_EQ(Map.MapImgWidth(), 0);
  EXPECT_EQ(Map.MapImgFile(), "");
  EXPECT_EQ(Map.CalibData().NumCalQuads, 3);
  EXPECT_EQ(Map.CalibData().Resolution, 0.0);
  bool Valid = false;
  EXPECT_DOUBLE_EQ(Map.CalcLongitude(20, 0, Valid), 20.5);

  // Clear removes image and calibration; the model stays.
  Map.SetMapImgName(Dir.File("old.png"));
  Map.Clear();
  EXPECT_EQ(Map.MapImgWidth(), 0);
  EXPECT_EQ(Map.CalibData().NumCalQuads, 0);
  EXPECT_EQ(Map.CalibModel(), cmEquiRect);
}

}  // namespace
}  // namespace vexa
