// Landmarks of the map: the ten symbols (hand-counted pixels and a reference
// picture), the landmark list behind TGeoMap's members (order after
// removals, classes, veto, blocks, refused storage) and the landmark layer
// of the painting (sampling, event, classes, captions, highlight).

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_storagelimit.h"
#include "geo/Vexa_geomap.h"
#include "platform/Vexa_random.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "support/Pictures.h"
#include "support/VexaTestKit.h"

namespace vexa {
namespace {

using testing::PixelsNot;
using testing::PixelsOf;
using testing::TPixelSet;

/// Makes B a white bitmap of W x H.
void White(TBitmap& B, int32_t W, int32_t H) {
  B.SetSize(W, H);
  TCanvas C(B);
  C.Brush().SetColor(clWhite);
  C.FillRect(Rect(0, 0, W, H));
}

TPixelSet Pixels(std::initializer_list<std::pair<int32_t, int32_t>> List) { return TPixelSet(List); }

// ====================================================================== symbols

TEST(LandMarkSymbols, NamesAndDefaults) {
  EXPECT_STREQ(LMTypeNames[lmPlus], "Plus");
  EXPECT_STREQ(LMTypeNames[lmUserDef], "User-Defined");
  const TSymbol S = DefaultSymbolRecord();
  EXPECT_EQ(S.Properties, (TSymbolProperties{lmCross, 7, clBlue, clWhite, false, 0, 10}));
  EXPECT_EQ(S.Name, "");
  EXPECT_EQ(S.Category, 0);
  const TLandMark M = DefaultLandMark();
  EXPECT_EQ(M.Caption.FontName, "MS Sans Serif");
  EXPECT_EQ(M.Caption.Size, 8);
  EXPECT_EQ(M.Caption.dy, 8);
  EXPECT_EQ(M.Caption.HAlignment, taCenter);
  EXPECT_EQ(M.Caption.VAlignment, vaTop);
  EXPECT_TRUE(M.Caption.Transparent);
  // The names of the files, any case; the rest is a cross.
  EXPECT_EQ(LandMarkElementFromName(" plus "), lmPlus);
  EXPECT_EQ(LandMarkElementFromName("USER-DEFINED"), lmUserDef);
  EXPECT_EQ(LandMarkElementFromName("arrowTo"), lmArrowTo);
  EXPECT_EQ(LandMarkElementFromName("star"), lmCross);
}

// Pixel sets worked out by hand on a 11 x 11 canvas, symbol at (5, 5).
TEST(LandMarkSymbols, PixelsOfTheStraightSymbols) {
  struct TCase {
    TLandMarkElement Kind;
    int32_t Size;
    bool Transparent;
    TPixelSet FG, BG;
  };
  const TCase Cases[] = {
      {lmPlus, 2, true, Pixels({{5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {3, 5}, {4, 5}, {6, 5}, {7, 5}}), {}},
      {lmUserDef, 9, true, Pixels({{5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {3, 5}, {4, 5}, {6, 5}, {7, 5}}), {}},
      {lmCross, 1, true, Pixels({{4, 4}, {5, 5}, {6, 6}, {4, 6}, {6, 4}}), {}},
      // The halo: the cross moved by one pixel each way, minus the cross.
      {lmCross, 1, false, Pixels({{4, 4}, {5, 5}, {6, 6}, {4, 6}, {6, 4}}),
       Pixels({{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {3, 4}, {5, 4}, {7, 4}, {3, 5}, {4, 5}, {6, 5}, {7, 5},
               {3, 6}, {5, 6}, {7, 6}, {3, 7}, {4, 7}, {5, 7}, {6, 7}, {7, 7}})},
      {lmSquare, 1, false, Pixels({{4, 4}, {5, 4}, {6, 4}, {4, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}),
       Pixels({{5, 5}})},
      {lmSpade, 1, true, Pixels({{5, 4}, {6, 5}, {5, 6}, {4, 5}}), {}},
      {lmCrossBox, 1, true, Pixels({{4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}), {}},
  };
  const TColor FG = clRed, BG = clLime;
  for (const TCase& c : Cases) {
    SCOPED_TRACE(LMTypeNames[c.Kind]);
    TBitmap B;
    White(B, 11, 11);
    TCanvas C(B);
    DrawLandMarkSymbolOnCanvas(C, 5, 5, c.Kind, FG, BG, c.Size, 0, 10, c.Transparent);
    EXPECT_EQ(PixelsOf(B, FG), c.FG);
    EXPECT_EQ(PixelsOf(B, BG), c.BG);
  }
}

// The arrows: a shaft of Length pixels in the direction (counter-clockwise
// from east), the head where the arrow points.
TEST(LandMarkSymbols, ArrowsPointTheirWay) {
  TBitmap B;
  White(B, 41, 41);
  TCanvas C(B);
  DrawLandMarkSymbolOnCanvas(C, 20, 20, lmArrowFrom, clRed, clLime, 4, 90, 12, true);
  // Shaft straight up from (20, 20) to (20, 8); head sides go back down
  // from the tip at ±20° off the vertical: (20 ± 4 sin 20°, 8 + 4 cos 20°).
  const TPixelSet Red = PixelsOf(B, clRed);
  for (int32_t y = 8; y <= 20; ++y) {
    EXPECT_TRUE(Red.count({20, y})) << y;
  }
  EXPECT_TRUE(Red.count({19, 12}));  // round(20 - 1.368), round(8 + 3.759)
  EXPECT_TRUE(Red.count({21, 12}));
  EXPECT_FALSE(Red.count({20, 21}));
  EXPECT_FALSE(Red.count({20, 7}));

  TBitmap A;
  White(A, 41, 41);
  TCanvas CA(A);
  DrawLandMarkSymbolOnCanvas(CA, 20, 20, lmArrowTo, clRed, clLime, 4, 0, 12, true);
  // Shaft from (32, 20) to the position; the head at the position opens east.
  const TPixelSet RedTo = PixelsOf(A, clRed);
  for (int32_t x = 20; x <= 32; ++x) {
    EXPECT_TRUE(RedTo.count({x, 20})) << x;
  }
  EXPECT_TRUE(RedTo.count({24, 19}));  // round(20 + 3.759), round(20 - 1.368)
  EXPECT_TRUE(RedTo.count({24, 21}));
  EXPECT_FALSE(RedTo.count({19, 20}));
}

// Sizes and lengths beyond 10 000, odd kinds and far positions stay safe.
TEST(LandMarkSymbols, HostileValuesAreClampedOrIgnored) {
  TBitmap B;
  White(B, 20, 20);
  TCanvas C(B);
  for (int k = 0; k <= 12; ++k) {
    DrawLandMarkSymbolOnCanvas(C, 10, 10, static_cast<TLandMarkElement>(k), clRed, clLime, INT32_MAX, INT32_MIN,
                               INT32_MAX, false);
    DrawLandMarkSymbolOnCanvas(C, INT32_MAX, INT32_MIN, static_cast<TLandMarkElement>(k), clRed, clLime, -5,
                               INT32_MAX, -1, false);
  }
  TBitmap Odd;
  White(Odd, 20, 20);
  TCanvas CO(Odd);
  DrawLandMarkSymbolOnCanvas(CO, 10, 10, static_cast<TLandMarkElement>(10), clRed, clLime, 5, 0, 5, false);
  EXPECT_TRUE(PixelsNot(Odd, clWhite).empty());
}

TEST(LandMarkSymbols, SheetOfAllSymbolsMatchesItsPicture) {
  // Every kind in three looks: plain, transparent, turned by 30°.
  TBitmap B;
  White(B, 10 * 30, 3 * 30);
  TCanvas C(B);
  for (int k = 0; k < 10; ++k) {
    const auto Kind = static_cast<TLandMarkElement>(k);
    DrawLandMarkSymbolOnCanvas(C, 15 + 30 * k, 15, Kind, clBlue, clYellow, 7, 0, 12, false);
    DrawLandMarkSymbolOnCanvas(C, 15 + 30 * k, 45, Kind, clRed, clYellow, 7, 0, 12, true);
    DrawLandMarkSymbolOnCanvas(C, 15 + 30 * k, 75, Kind, clBlack, clAqua, 7, 30, 12, false);
  }
  testing::ExpectMatchesPicture(B, "geomap/symbols");
}

// ====================================================================== the list

/// A map whose landmarks sit at latitudes 1, 2, ... (the number as tag).
struct TMapWithMarks {
  TGeoMap Map{nullptr};
  explicit TMapWithMarks(int n) {
    for (int i = 1; i <= n; ++i) {
      Map.AddLandMark(i, 0, 0);
      TLandMark M = Map.GetLandMarkData(i);
      M.Tag = i;
      Map.SetLandMarkData(i, M);
    }
  }
  std::vector<int32_t> Tags() const {
    std::vector<int32_t> T;
    for (int32_t i = 1; i <= Map.NumLandMarks(); ++i) T.push_back(Map.GetLandMarkData(i).Tag);
    return T;
  }
};

TEST(LandMarkList, RemovalsFillGapsFromTheEnd) {
  TMapWithMarks W(5);
  EXPECT_EQ(W.Map.RemoveLandMark(2), 1);
  EXPECT_EQ(W.Map.RemoveLandMark(3), 1);
  EXPECT_EQ(W.Tags(), (std::vector<int32_t>{1, 5, 4}));
  EXPECT_EQ(W.Map.RemoveLandMark(0), 0);
  EXPECT_EQ(W.Map.RemoveLandMark(4), 0);
  W.Map.RemoveLastLandMark();
  EXPECT_EQ(W.Tags(), (std::vector<int32_t>{1, 5}));

  // A loop by criteria tests the landmark moved into a gap: 3, 4, 5 all go.
  TMapWithMarks R(5);
  EXPECT_EQ(R.Map.RemoveLandMark(TRectDouble{-1, 5.5, 1, 2.5}, -1), 3);
  EXPECT_EQ(R.Tags(), (std::vector<int32_t>{1, 2}));
  TMapWithMarks N(5);
  EXPECT_EQ(N.Map.RemoveLandMark(4.0, 0.0, -1, 1.5), 3);  // 3, 4, 5 closer than 1.5; 2.5 is not
  EXPECT_EQ(N.Tags(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(N.Map.RemoveLandMark(1.9, 0.0, 7), 0);  // no landmark of class 7
  EXPECT_EQ(N.Map.RemoveLandMark(1.9, 0.0, 300), 1);
  EXPECT_EQ(N.Tags(), (std::vector<int32_t>{1}));
}

TEST(LandMarkList, ClassesFindAndOutsideIndices) {
  TGeoMap Map(nullptr);
  Map.AddLandMark(0, 0, 0, lmSquare, 3, "a", 0, 1, clRed, clWhite, 5, false, 0, 10);
  Map.AddLandMark(1, 1, 0, lmSquare, 4, "b", 0, 2, clRed, clWhite, 5, false, 0, 10);
  Map.AddLandMark(1, 1, 0, lmSquare, 4, "c", 0, 3, clRed, clWhite, 5, false, 0, 10);  // tie: the first wins
  EXPECT_EQ(Map.FindLandMark(0.9, 0.9, 3), 1);
  EXPECT_EQ(Map.FindLandMark(0.9, 0.9, 4), 2);
  for (int32_t AnyClass : {-1, -2, 256, 300}) {
    EXPECT_EQ(Map.FindLandMark(0.9, 0.9, AnyClass), 2) << AnyClass;
  }
  EXPECT_EQ(Map.FindLandMark(0.9, 0.9, 9), 0);
  EXPECT_EQ(Map.GetLandMarkData(0), TLandMark{});
  EXPECT_EQ(Map.GetLandMarkData(4), TLandMark{});
  Map.SetLandMarkData(4, DefaultLandMark());  // ignored
  EXPECT_EQ(Map.NumLandMarks(), 3);
  Map.SetHighLightLandMark(3);
  EXPECT_EQ(Map.HighLightLandMark(), 3);
  Map.SetHighLightLandMark(4);  // ignored
  EXPECT_EQ(Map.HighLightLandMark(), 3);
  Map.RemoveAllLandMarks(4);
  EXPECT_EQ(Map.NumLandMarks(), 1);
  EXPECT_EQ(Map.HighLightLandMark(), 0);
  EXPECT_TRUE(Map.GetClassVisibility(200));
  Map.SetClassVisibility(200, false);
  EXPECT_FALSE(Map.GetClassVisibility(200));
  EXPECT_EQ(Map.LMRandomDisplayThreshold(), 20000);
  Map.SetLMRandomDisplayThreshold(500);
  Map.SetLMRandomDisplayThreshold(1000);
  EXPECT_EQ(Map.LMRandomDisplayThreshold(), 20000);
  Map.SetLMRandomDisplayThreshold(1001);
  EXPECT_EQ(Map.LMRandomDisplayThreshold(), 1001);
}

TEST(LandMarkList, TextsAreCutAndDefaultsUsed) {
  TGeoMap Map(nullptr);
  Map.AddLandMark(1, 2, 3, std::string(20, 'i'), 45000.5, std::string(100, 't'), 12, clRed);
  const TLandMark M = Map.GetLandMarkData(1);
  EXPECT_EQ(M.Identifier, std::string(15, 'i'));
  EXPECT_EQ(M.Caption.Text, std::string(80, 't'));
  EXPECT_EQ(M.Caption.Size, 12);
  EXPECT_EQ(M.Caption.FGColor, clRed);
  EXPECT_EQ(M.Caption.FontName, "MS Sans Serif");  // the rest from LandMarkDefault
  EXPECT_EQ(M.SymbolProps, DefaultLandMark().SymbolProps);
  EXPECT_EQ(M.Time, 45000.5);
}

TEST(LandMarkList, OnLandMarkActionVetoesAdditionsAndRemovals) {
  TGeoMap Map(nullptr);
  std::string Log;
  Map.OnLandMarkAction = [&](TObject* Sender, bool& Allowed, TLandMarkAction Action, const TLandMark& M) {
    EXPECT_EQ(Sender, &Map);
    Log += (Action == lmaAdd ? "+" : "-") + std::to_string(static_cast<int>(M.Latitude));
    Allowed = static_cast<int>(M.Latitude) % 2 == 1;  // odd latitudes only
  };
  for (int i = 1; i <= 4; ++i) Map.AddLandMark(i, 0, 0);
  EXPECT_EQ(Log, "+1+2+3+4");
  ASSERT_EQ(Map.NumLandMarks(), 2);
  Map.OnLandMarkAction = nullptr;
  Map.AddLandMark(2, 0, 0);
  Log.clear();
  Map.OnLandMarkAction = [&](TObject*, bool& Allowed, TLandMarkAction Action, const TLandMark& M) {
    Log += (Action == lmaAdd ? "+" : "-") + std::to_string(static_cast<int>(M.Latitude));
    Allowed = static_cast<int>(M.Latitude) != 3;
  };
  Map.RemoveAllLandMarks();  // 1 goes, 2 moves into its place and goes, 3 stays
  EXPECT_EQ(Log, "-1-2-3");
  ASSERT_EQ(Map.NumLandMarks(), 1);
  EXPECT_EQ(Map.GetLandMarkData(1).Latitude, 3);
}

TEST(LandMarkList, BlocksGrowShrinkAndRefuseStorage) {
  TGeoMap Map(nullptr);
  Map.SetName("Map1");
  const TLandMarkList& L = Map.LandMarks();
  EXPECT_EQ(L.Capacity(), 1000);
  for (int i = 0; i < 2001; ++i) Map.AddLandMark(i, 0, 0);
  EXPECT_EQ(L.Capacity(), 3000);
  EXPECT_EQ(Map.GetLandMarkData(2001).Latitude, 2000);
  Map.RemoveAllLandMarks();
  EXPECT_EQ(L.Capacity(), 1000);
  for (int i = 0; i < 1000; ++i) Map.AddLandMark(i, 0, 0);
  SetStorageLimit(1024);
  EXPECT_THROW_MSG(Map.AddLandMark(5, 5, 5), EVexaGeoMapError, "Component \"Map1\": insufficient memory");
  SetStorageLimit(0);
  EXPECT_EQ(Map.NumLandMarks(), 1000);
  EXPECT_EQ(L.Capacity(), 1000);
  Map.AddLandMark(5, 5, 5);
  EXPECT_EQ(Map.NumLandMarks(), 1001);
}

// ====================================================================== the landmark layer

/// A view of W x H where latitude is y and longitude is x.
TLandMarkView PlainView(int32_t W, int32_t H) {
  TLandMarkView V;
  V.Width = W;
  V.Height = H;
  V.InView = [W, H](double Lat, double Long) { return Long >= 0 && Long < W && Lat >= 0 && Lat < H; };
  V.ToPixel = [](double Lat, double Long, TPoint& P) {
    P = Point(static_cast<int32_t>(Long), static_cast<int32_t>(Lat));
    return true;
  };
  return V;
}

TEST(LandMarkLayer, SamplesAboutTheThresholdAndChangesBetweenRepaints) {
  TGeoMap Map(nullptr);
  for (int i = 0; i < 30000; ++i) Map.AddLandMark(i % 100 + 1, i / 100 + 1, 0);
  Map.AddLandMark(-5, -5, 0);  // out of view: not counted
  TBitmap B;
  White(B, 400, 400);
  TCanvas C(B);
  std::vector<int32_t> Drawn;
  std::set<std::pair<double, double>> First, Second;
  std::set<std::pair<double, double>>* Into = &First;
  int32_t Calls = 0;
  const TDrawLandMarkEvent Count = [&](TObject*, bool& Handled, TCanvas&, TPoint&, const TLandMark& M) {
    ++Calls;
    Into->insert({M.Latitude, M.Longitude});
    Handled = true;
  };
  SetRandSeed(4711);
  DrawLandMarks(C, Map.LandMarks(), PlainView(400, 400), &Map, Count);
  EXPECT_NEAR(Calls, 20000, 500);
  Into = &Second;
  Calls = 0;
  DrawLandMarks(C, Map.LandMarks(), PlainView(400, 400), &Map, Count);
  EXPECT_NEAR(Calls, 20000, 500);
  EXPECT_NE(First, Second);
  EXPECT_TRUE(PixelsNot(B, clWhite).empty());  // every landmark was handled

  // Below the threshold everything is drawn; hidden classes never.
  Map.SetLMRandomDisplayThreshold(40000);
  Calls = 0;
  DrawLandMarks(C, Map.LandMarks(), PlainView(400, 400), &Map, Count);
  EXPECT_EQ(Calls, 30001);
  Map.SetClassVisibility(0, false);
  Calls = 0;
  DrawLandMarks(C, Map.LandMarks(), PlainView(400, 400), &Map, Count);
  EXPECT_EQ(Calls, 0);
}

TEST(LandMarkLayer, HandlerMovesOrTakesOverAndEdgesStayBare) {
  TGeoMap Map(nullptr);
  TLandMark M = DefaultLandMark();
  M.SymbolProps = TSymbolProperties{lmPlus, 1, clRed, clWhite, true, 0, 0};
  for (const auto& [y, x] : {std::pair{10, 10}, {20, 10}, {0, 15}, {10, 40}}) {
    M.Latitude = y;
    M.Longitude = x;
    Map.AddLandMark(0, 0, 0);
    Map.SetLandMarkData(Map.NumLandMarks(), M);
  }
  TBitmap B;
  White(B, 40, 30);
  TCanvas C(B);
  DrawLandMarks(C, Map.LandMarks(), PlainView(40, 30), &Map,
                [](TObject*, bool& Handled, TCanvas&, TPoint& P, const TLandMark& L) {
                  if (L.Latitude == 20) Handled = true;  // drawn by the handler: nothing
                  if (L.Latitude == 10 && L.Longitude == 10) P.X = 30;  // moved
                });
  // The moved plus at (30, 10); the ones on the top row and right column
  // (y = 0, x = 40) are outside 1 ≤ x < W, 1 ≤ y < H.
  EXPECT_EQ(PixelsOf(B, clRed), Pixels({{30, 9}, {30, 10}, {30, 11}, {29, 10}, {31, 10}}));
}

TEST(LandMarkLayer, CaptionsAndHighlightMatchTheirPicture) {
  testing::PinTestFont();
  TGeoMap Map(nullptr);
  struct TMark {
    double Lat, Long;
    TLandMarkElement Kind;
    int32_t Dir;
    TAlignment H;
    TVerticalAlignment V;
    bool Transparent;
  };
  const TMark Marks[] = {
      {30, 40, lmCircle, 0, taCenter, vaTop, true},     {30, 120, lmSquare, 90, taRightJustify, vaCenter, false},
      {30, 200, lmSpade, 45, taLeftJustify, vaTop, false}, {90, 40, lmTriangle, 180, taCenter, vaCenter, true},
      {90, 120, lmArrowFrom, 30, taLeftJustify, vaTop, true},  {90, 200, lmCross, 270, taCenter, vaBottom, false},
  };
  for (const TMark& K : Marks) {
    TLandMark M = DefaultLandMark();
    M.Latitude = K.Lat;
    M.Longitude = K.Long;
    M.SymbolProps.Kind = K.Kind;
    M.Caption.Text = "Ab" + std::to_string(K.Dir);
    M.Caption.Direction = K.Dir;
    M.Caption.HAlignment = K.H;
    M.Caption.VAlignment = K.V;
    M.Caption.Transparent = K.Transparent;
    M.Caption.BGColor = clSilver;
    M.Caption.FontStyles = K.Dir == 0 ? FontStyleBit(fsBold) : 0;
    Map.AddLandMark(0, 0, 0);
    Map.SetLandMarkData(Map.NumLandMarks(), M);
  }
  Map.SetHighLightProperties(clRed, clYellow, false);
  Map.SetHighLightLandMark(2);
  TBitmap B;
  White(B, 240, 130);
  TCanvas C(B);
  DrawLandMarks(C, Map.LandMarks(), PlainView(240, 130), &Map, nullptr);
  testing::ExpectMatchesPicture(B, "geomap/captions");
  // The highlighted square is drawn in the highlight colours over its own.
  EXPECT_EQ(testing::ColorAt(B, 120 - 7, 30 - 7), clRed);
  EXPECT_EQ(testing::ColorAt(B, 120 - 4, 30 - 4), clYellow);
}

}  // namespace
}  // namespace vexa
