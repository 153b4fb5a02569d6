/*
 * Draws a caption as seven-segment glyphs copied from a cache of 21 prescaled glyphs. RebuildCache
 * tints the loaded segment pictures with the text colour. It then composes each glyph on the white
 * master image by AND-drawing the pictures at fixed places and flood-filling the outer white with
 * the background colour, and halftone-stretches the master into the glyph's slot of the cache.
 * Paint calls UpdateCache, which rebuilds only when size, margin, gap, digit count or colours
 * differ from the key of the last build. Paint then walks the caption one code point at a time,
 * pairing each character with a following point.
 */
#include "controls/Vexa_sevenseg.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>
#include <exception>

#include "controls/internal/Vexa_paintkit.h"
#include "platform/graphics/Vexa_canvas.h"

namespace vexa {

using namespace paintkit_detail;

namespace {

// Indexes FPictures, FColored and kPictureNames in this order.
enum TSegPicture : uint8_t { spVert, spHorz, spDot, spPlus, spDeg, spColon };
constexpr const char* kPictureNames[6] = {"SEGVERT", "SEGHORZ", "SEGDOT", "SEGPLUS", "SEGDEG", "SEGCOLON"};

/// Top-left corners of the segments 1 ... 7 in the master image.
struct TSegmentPlace {
  int32_t X, Y;
  TSegPicture Picture;
};
// Index s holds segment s, because ComposeGlyph reads kSegments[s] for s from 1 to 7, each with
// the picture drawn at that place.
constexpr TSegmentPlace kSegments[8] = {{0, 0, spVert},    {94, 0, spHorz},   {37, 23, spVert},
                                        {244, 23, spVert}, {57, 197, spHorz}, {0, 220, spVert},
                                        {207, 220, spVert}, {20, 394, spHorz}};
constexpr TPoint kDotPlace{269, 394};
constexpr TPoint kPlusPlace{57, 120};
constexpr TPoint kColonPlace{122, 121};
constexpr TPoint kDegPlace{150, 0};

/// Segments of the cache glyphs 0-9, '-', then 'A'-'F' (bit k-1 for segment k).
constexpr uint8_t SegBits(std::initializer_list<int> Segments) {
  uint8_t bits = 0;
  // Example: SegBits({3, 6}) sets bits 2 and 5, giving 0x24, the entry for '1'.
  for (int s : Segments) bits = static_cast<uint8_t>(bits | (1u << (s - 1)));
  return bits;
}
// Indexed by digit value; entry 10 is '-', which lights only segment 4.
constexpr uint8_t kDigitSegments[11] = {
    SegBits({1, 2, 3, 5, 6, 7}), SegBits({3, 6}),          SegBits({1, 3, 4, 5, 7}),
    SegBits({1, 3, 4, 6, 7}),    SegBits({2, 3, 4, 6}),    SegBits({1, 2, 4, 6, 7}),
    SegBits({1, 2, 4, 5, 6, 7}), SegBits({1, 3, 6}),       SegBits({1, 2, 3, 4, 5, 6, 7}),
    SegBits({1, 2, 3, 4, 6, 7}), SegBits({4})};
// Indexed by letter minus 'A'.
constexpr uint8_t kLetterSegments[6] = {SegBits({1, 2, 3, 4, 5, 6}), SegBits({2, 4, 5, 6, 7}),
                                        SegBits({1, 2, 5, 7}),       SegBits({3, 4, 5, 6, 7}),
                                        SegBits({1, 2, 4, 5, 7}),    SegBits({1, 2, 4, 5})};

/// Reads the next code point of UTF-8 text at Pos; invalid bytes read as Latin-1.
char32_t NextCodePoint(const std::string& Text, size_t& Pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(Text[i]); };
  const uint8_t b0 = byte(Pos);
  int32_t length = 0;
  char32_t cp = 0;
  // Lead bytes 0xC2-0xF4 open a 2-, 3- or 4-byte sequence and keep only their payload bits; any
  // other byte, ASCII included, takes the single-byte path.
  if (b0 >= 0xC2 && b0 <= 0xDF) length = 2, cp = b0 & 0x1Fu;
  else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, cp = b0 & 0x0Fu;
  else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, cp = b0 & 0x07u;
  // A sequence that would run past the end, or one with a byte that is not a continuation byte,
  // consumes only the lead byte and returns it as its own code point.
  if (length == 0 || Pos + static_cast<size_t>(length) > Text.size()) {
    ++Pos;
    return b0;
  }
  for (int32_t k = 1; k < length; ++k) {
    const uint8_t b = byte(Pos + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      ++Pos;
      return b0;
    }
    // Example: the degree sign C2 B0 gives 0x02, then (0x02 << 6) | 0x30 = 0xB0; a lone 0xB0 byte
    // also returns 0xB0, so both reach the degree glyph.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  Pos += static_cast<size_t>(length);
  return cp;
}

int32_t GlyphIndex(char32_t Char) {
  // Lower-case letters fold to upper case so that 'a'-'f' reach the A-F glyphs; -1 leaves that
  // position blank in Paint.
  if (Char >= U'a' && Char <= U'z') Char = Char - U'a' + U'A';
  const auto it = std::find(SevenSegCharList.begin(), SevenSegCharList.end(), Char);
  return it == SevenSegCharList.end() ? -1 : static_cast<int32_t>(it - SevenSegCharList.begin());
}

// Both '.' and ',' show as the decimal point.
bool IsPoint(char32_t Char) { return Char == U'.' || Char == U','; }

/// Flood fill of the 4-connected region of pixels of colour Target around
/// (X, Y) with Fill, span by span on the pixel rows (the composition fills
/// the whole background of the master 21 times per rebuild).
void FillRegion(TBitmap& Picture, int32_t X, int32_t Y, TColor Target, TColor Fill) {
  const int32_t w = Picture.Width(), h = Picture.Height();
  if (X < 0 || Y < 0 || X >= w || Y >= h) return;
  // Only the RGB bits are compared, so a pixel's alpha byte never stops the fill; fill is written
  // with its full pixel value.
  const uint32_t target = ColorToPixel(ColorToRGB(Target)) & 0xFFFFFFu;
  const uint32_t fill = ColorToPixel(ColorToRGB(Fill));
  // Without this return, filled pixels would still match target, and their spans would be pushed
  // and filled again without end.
  if ((fill & 0xFFFFFFu) == target) return;
  std::vector<uint32_t*> rows(static_cast<size_t>(h));
  for (int32_t y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = Picture.ScanLine(y);
  const auto inside = [&](int32_t x, int32_t y) { return (rows[static_cast<size_t>(y)][x] & 0xFFFFFFu) == target; };
  std::vector<std::pair<int32_t, int32_t>> pending{{X, Y}};
  while (!pending.empty()) {
    const auto [x, y] = pending.back();
    pending.pop_back();
    if (!inside(x, y)) continue;
    // Each popped seed grows to the whole run of target pixels on its row, which is filled at
    // once.
    int32_t left = x, right = x;
    while (left > 0 && inside(left - 1, y)) --left;
    while (right + 1 < w && inside(right + 1, y)) ++right;
    uint32_t* row = rows[static_cast<size_t>(y)];
    std::fill(row + left, row + right + 1, fill);
    // In the rows above and below, only the first pixel of each target run within left..right is
    // pushed, so each run gets one seed.
    for (const int32_t ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= h) continue;
      for (int32_t nx = left; nx <= right; ++nx)
        if (inside(nx, ny) && (nx == left || !inside(nx - 1, ny))) pending.emplace_back(nx, ny);
    }
  }
}

}  // namespace

TSevenSeg::TSevenSeg(TComponent* AOwner)
    : TGraphicControl(AOwner), FMaster(std::make_unique<TBitmap>()), FCache(std::make_unique<TBitmap>()) {
  // The master keeps this fixed size; only the cache follows the control's size.
  FMaster->SetSize(SevenSegMasterWidth, SevenSegMasterHeight);
  for (size_t i = 0; i < FPictures.size(); ++i) {
    FPictures[i] = std::make_unique<TBitmap>();
    FColored[i] = std::make_unique<TBitmap>();
    try {
      FPictures[i]->LoadFromResourceName(kPictureNames[i]);
    } catch (const std::exception&) {
      // Without its resource the picture stays empty: that part is not drawn.
    }
  }
  FPictures[spColon]->SetPixelFormat(pf32bit);
  // Eight characters fill the four positions, since each digit takes the point after it.
  SetCaption("8.8.8.8.");
  SetBounds(0, 0, 216, 76);
}

TSevenSeg::~TSevenSeg() = default;

// ---------------------------------------------------------------- properties

void TSevenSeg::SetColorBackGnd(TColor Value) {
  if (Value == FColorBackGnd) return;
  FColorBackGnd = Value;
  Changed();
}

void TSevenSeg::SetColorText(TColor Value) {
  if (Value == FColorText) return;
  FColorText = Value;
  Changed();
}

void TSevenSeg::SetColorScheme(TColorScheme Value) {
  FColorScheme = Value;
  // Stores the gray and light colours that the scheme picks into FGray and FLight.
  SchemeLineColors(Value, FGray, FLight);
  Changed();
}

void TSevenSeg::SetFrameStyle(TFrameStyle Value) {
  FFrameStyle = Value;
  Changed();
}

void TSevenSeg::SetInterDigDist(int32_t Value) {
  // Only the top is limited: 300 becomes 255.
  Value = std::min(Value, 255);
  if (Value == FInterDigDist) return;
  FInterDigDist = Value;
  Changed();
}

void TSevenSeg::SetMargin(int32_t Value) {
  // The upper bound keeps at least one row between the margins; at the default height of 76 it is
  // 37.
  FMargin = std::clamp(Value, 0, std::max(Height() / 2 - 1, 0));
  Changed();
}

void TSevenSeg::SetNumDigits(int32_t Value) {
  // Out-of-range values are ignored and the old count is kept; a count of at least 1 also keeps
  // the division in RebuildCache away from zero.
  if (Value == FNumDigits || Value < 1 || Value > 32) return;
  FNumDigits = Value;
  Changed();
}

// ---------------------------------------------------------------- cache

TSevenSeg::TCacheKey TSevenSeg::CurrentKey() const {
  // The key holds every setting the cache pixels depend on; the caption is left out because Paint
  // only copies glyphs from the cache.
  return TCacheKey{Width(), Height(), FMargin, FInterDigDist, FNumDigits, FColorBackGnd, FColorText};
}

void TSevenSeg::UpdateCache() {
  // A cache whose key matches is reused, so repeated paints cost only copies.
  if (FCacheValid && FKey == CurrentKey()) return;
  RebuildCache();
}

void TSevenSeg::ComposeGlyph(int32_t Index, bool WithPoint) {
  TCanvas& canvas = FMaster->Canvas();
  // The master starts white each time; cmSrcAnd then changes it only where a picture has non-white
  // pixels, so overlapping pictures combine.
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, SevenSegMasterWidth, SevenSegMasterHeight));
  canvas.SetCopyMode(cmSrcAnd);
  const char32_t c = SevenSegCharList[static_cast<size_t>(Index)];
  uint8_t segments = 0;
  // Digits, '-' and A-F go through the segment masks, and '+', ':' and the degree sign draw a
  // single picture; '.' draws nothing here and gets its point from WithPoint.
  if (c >= U'0' && c <= U'9') segments = kDigitSegments[c - U'0'];
  else if (c == U'-') segments = kDigitSegments[10];
  else if (c >= U'A' && c <= U'F') segments = kLetterSegments[c - U'A'];
  else if (c == U'+') canvas.Draw(kPlusPlace.X, kPlusPlace.Y, *FColored[spPlus]);
  else if (c == U':') canvas.Draw(kColonPlace.X, kColonPlace.Y, *FColored[spColon]);
  else if (c == U'\u00B0') canvas.Draw(kDegPlace.X, kDegPlace.Y, *FColored[spDeg]);
  for (int32_t s = 1; s <= 7; ++s)
    if (segments & (1u << (s - 1)))
      canvas.Draw(kSegments[s].X, kSegments[s].Y, *FColored[kSegments[s].Picture]);
  if (WithPoint) canvas.Draw(kDotPlace.X, kDotPlace.Y, *FColored[spDot]);
  canvas.SetCopyMode(cmSrcCopy);
  // Only white connected to (1, 1) becomes the background colour.
  FillRegion(*FMaster, 1, 1, clWhite, FColorBackGnd);
}

void TSevenSeg::RebuildCache() {
  // Key and validity are stored before the size checks, so a size that leaves no room is retried
  // only after a setting changes; the counter also counts such empty builds.
  FKey = CurrentKey();
  FCacheValid = true;
  ++FCacheBuilds;
  // Default: (216 - 16) / 4 = 50, g = 50 - 2 = 48, h = 76 - 16 = 60, giving a 1008 x 60 cache;
  // 64-bit arithmetic keeps 21 * g * h from wrapping before the checks.
  const int64_t digitWidth = (int64_t{Width()} - 2 * int64_t{FMargin}) / FNumDigits;
  const int64_t g = digitWidth - FInterDigDist;
  const int64_t h = int64_t{Height()} - 2 * int64_t{FMargin};
  if (g <= 0 || h <= 0 || 21 * g > INT32_MAX || 21 * g * h > MaxPixelCount()) {
    FCache->SetSize(0, 0);
    return;
  }
  // If the bitmap cannot take this size, the cache is left empty and Paint shows only the
  // background and the frame.
  try {
    FCache->SetSize(static_cast<int32_t>(21 * g), static_cast<int32_t>(h));
  } catch (const std::exception&) {
    FCache->SetSize(0, 0);
    return;
  }
  const int32_t gi = static_cast<int32_t>(g);
  const int32_t hi = static_cast<int32_t>(h);
  TCanvas& cache = FCache->Canvas();
  cache.Brush().SetStyle(bsSolid);
  cache.Brush().SetColor(FColorBackGnd);
  cache.FillRect(Rect(0, 0, 21 * gi, hi));
  // Colour the segments; white would merge with the composing background.
  const TColor text = ColorToRGB(FColorText) == clWhite ? 0xFEFEFE : FColorText;
  for (size_t i = 0; i < FPictures.size(); ++i) {
    TBitmap& colored = *FColored[i];
    // Each tint starts again from the loaded picture, so a new text colour does not paint over the
    // previous one.
    colored.Assign(*FPictures[i]);
    colored.SetPixelFormat(pf32bit);
    if (colored.Empty()) continue;
    TCanvas& canvas = colored.Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(text);
    const int32_t w = colored.Width(), ht = colored.Height();
    // fsSurface fills the white area containing the seed with the text brush; the colon picture
    // gets two seeds, the degree picture one left of centre, and the others one at their centre.
    if (i == spColon) {
      canvas.FloodFill(18, ht - 18, clWhite, fsSurface);
      canvas.FloodFill(w - 18, 18, clWhite, fsSurface);
    } else if (i == spDeg) {
      canvas.FloodFill(25, ht / 2, clWhite, fsSurface);
    } else {
      canvas.FloodFill(w / 2, ht / 2, clWhite, fsSurface);
    }
  }
  cache.SetStretchMode(smHalftone);
  cache.SetCopyMode(cmSrcCopy);
  for (int32_t k = 0; k < 21; ++k) {
    // Only the last glyph, '.', is composed with its point; Paint copies every point from that
    // slot.
    ComposeGlyph(k, SevenSegCharList[static_cast<size_t>(k)] == U'.');
    cache.StretchDraw(Rect(k * gi, 0, (k + 1) * gi, hi), *FMaster);
  }
}

// ---------------------------------------------------------------- painting

void TSevenSeg::Paint() {
  const int32_t w = Width();
  const int32_t h = Height();
  if (w <= 0 || h <= 0) return;
  TCanvas& canvas = Canvas();
  canvas.SetCopyMode(cmSrcCopy);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FColorBackGnd);
  // The background is painted before the cache is checked, so an empty cache still shows it under
  // the frame.
  canvas.FillRect(Rect(0, 0, w, h));
  UpdateCache();
  if (!FCache->Empty()) {
    const int32_t ch = FCache->Height();
    // The glyph width is read back from the cache, 1008 / 21 = 48 at the default size, and the
    // pitch adds the gap: 50.
    const int32_t g = FCache->Width() / 21;
    const int32_t pitch = g + FInterDigDist;
    // The point box starts at five sixths of the glyph, at 40 and 50 for g = 48 and ch = 60; only
    // this lower-right corner of the '.' slot is copied, so it overlays the glyph already drawn.
    const int32_t pointX = g * 5 / 6, pointY = ch * 5 / 6;
    TCanvas& cache = FCache->Canvas();
    const std::string& caption = Caption();
    size_t pos = 0;
    // Each position consumes one character and at most one point after it; the loop stops after
    // NumDigits positions or at the end of the caption.
    for (int32_t j = 0; j < FNumDigits && pos < caption.size(); ++j) {
      char32_t c = NextCodePoint(caption, pos);
      bool point = false;
      // A point with no character before it takes a position of its own and shows only the point.
      if (IsPoint(c)) {
        c = 0;
        point = true;
      } else if (pos < caption.size()) {
        size_t next = pos;
        if (IsPoint(NextCodePoint(caption, next))) {
          point = true;
          pos = next;
        }
      }
      // x depends only on the margin and the pitch, so positions beyond the caption stay
      // background.
      const int32_t x = FMargin + pitch * j;
      const int32_t k = c == 0 ? -1 : GlyphIndex(c);
      if (k >= 0) canvas.CopyRect(Rect(x, FMargin, x + g, FMargin + ch), cache, Rect(k * g, 0, (k + 1) * g, ch));
      if (point)
        canvas.CopyRect(Rect(x + pointX, FMargin + pointY, x + g, FMargin + ch), cache,
                        Rect(20 * g + pointX, pointY, 21 * g, ch));
    }
  }
  DrawFrame(canvas, FFrameStyle, Rect(0, 0, w - 1, h - 1), 0xFFFFFF, 0xC0C0C0, 0x808080, clBlack, clBlack);
}

// ---------------------------------------------------------------- assignment

void TSevenSeg::Assign(const TPersistent& Source) {
  const auto* other = dynamic_cast<const TSevenSeg*>(&Source);
  if (!other) {
    TGraphicControl::Assign(Source);
    return;
  }
  if (other == this) return;
  FColorBackGnd = other->FColorBackGnd;
  FColorText = other->FColorText;
  FNumDigits = other->FNumDigits;
  SetCaption(other->Caption());
  FFrameStyle = other->FFrameStyle;
  FGray = other->FGray;
  FLight = other->FLight;
  FColorScheme = other->FColorScheme;
  FMargin = other->FMargin;
  FInterDigDist = other->FInterDigDist;
  // Clearing FCacheValid makes the next UpdateCache rebuild even when the copied settings match
  // the old key.
  FCacheValid = false;
  Changed();
}

void TSevenSeg::AssignTo(TPersistent& Dest) const {
  if (auto* target = dynamic_cast<TSevenSeg*>(&Dest)) {
    // Copying to another TSevenSeg runs that control's Assign from this one.
    target->Assign(*this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

}  // namespace vexa
