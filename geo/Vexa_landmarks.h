#pragma once
/// @file
/// Unit Vexa_geomap, landmarks: the landmark and symbol records, the ten
/// landmark symbols, the landmark list a TGeoMap holds (with its XML file
/// reader and writer) and the landmark layer of the map's painting.
/// Included by geo/Vexa_geomap.h; applications use the map's members
/// (AddLandMark, LoadLandMarks, ...) rather than TLandMarkList itself.
///
/// Directions are in degrees, counter-clockwise from the positive x axis
/// (east on a north-up map), as the platform's font orientation counts;
/// pixels are control pixels (x to the right, y downward).
///
/// ```cpp
/// vexa::TGeoMap map(nullptr);
/// vexa::TLandMark mark = map.LandMarkDefault();
/// map.AddLandMark(48.2, 16.37, 170.0, "Wien", 10, vexa::clRed);
/// map.SaveLandmarks("capitals.xml", "europe");   // docs/FORMATS.md, "Landmark XML"
/// ```

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_dateutils.h"
#include "platform/Vexa_export.h"
#include "platform/Vexa_textfile.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/graphics/Vexa_fonts.h"
#include "platform/graphics/Vexa_graphtypes.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

namespace landmarks_detail {
struct TBlocks;
}

// ---------------------------------------------------------------- records

/// The landmark symbols (ordinals 0–9).
enum TLandMarkElement : uint8_t {
  lmPlus,       ///< an upright plus
  lmSquare,     ///< a square
  lmTriangle,   ///< a triangle pointing in the symbol's direction
  lmCircle,     ///< a circle
  lmArrowFrom,  ///< an arrow from the position, its head at the far end
  lmArrowTo,    ///< an arrow to the position, its head at the position
  lmCrossBox,   ///< a square with both diagonals
  lmSpade,      ///< a rhombus standing on a corner
  lmCross,      ///< a diagonal cross
  lmUserDef     ///< a small plus of 9 pixels
};

/// The display names of the symbols, by TLandMarkElement.
inline constexpr std::array<const char*, 10> LMTypeNames{
    "Plus", "Square", "Triangle", "Circle", "ArrowFrom", "ArrowTo", "CrossBox", "Spade", "Cross", "User-Defined"};

/// Capacities of the landmark and symbol texts, in bytes.
inline constexpr size_t kLMIdentifierLength = 15;  ///< TLMIdentifier
inline constexpr size_t kLMTextLength = 80;        ///< TLMText
inline constexpr size_t kSymbolNameLength = 43;    ///< TSymbol::Name

/// A landmark's identifier, at most kLMIdentifierLength bytes (longer texts
/// are cut when stored).
using TLMIdentifier = std::string;
/// A caption text, at most kLMTextLength bytes (cut when stored).
using TLMText = std::string;

/// The look of a symbol. Size is the half size in pixels; Size and Length
/// are drawn clamped to 0 … 10 000 (they are stored as given).
struct VEXA_API TSymbolProperties {
  TLandMarkElement Kind = lmPlus;  ///< the symbol
  int32_t Size = 0;                ///< half size in pixels
  TColor FGColor = 0;              ///< lines
  TColor BGColor = 0;              ///< fill or halo
  bool Transparent = false;        ///< no fill, no halo
  int32_t Direction = 0;  ///< degrees, counter-clockwise from east
  int32_t Length = 0;     ///< pixels (the arrows' shafts)
  /// Field by field.
  friend bool operator==(const TSymbolProperties&, const TSymbolProperties&) = default;
};

/// A caption. Its anchor is the landmark's pixel moved by (dx, dy); the text
/// is placed at the anchor by HAlignment and VAlignment and turned by
/// Direction about it. Size is the font size in points (drawn clamped to
/// 0 … 10 000); an empty FontName keeps the canvas's font; FontStyles holds
/// TFontStyle bits.
struct VEXA_API TLMTextProperties {
  TLMText Text;                           ///< the caption; none when empty
  int32_t Size = 0;                       ///< font size in points
  std::string FontName;                   ///< font name; empty keeps the canvas's
  TFontStyles FontStyles = 0;             ///< TFontStyle bits
  TColor FGColor = 0;                     ///< text colour
  TColor BGColor = 0;                     ///< background of the text cell
  bool Transparent = false;               ///< no background
  int32_t dx = 0;                         ///< anchor offset to the right, pixels
  int32_t dy = 0;                         ///< anchor offset downward, pixels
  int32_t Direction = 0;                  ///< degrees, counter-clockwise
  TAlignment HAlignment = taLeftJustify;  ///< which end or the centre sits at the anchor
  TVerticalAlignment VAlignment = vaTop;  ///< top, middle or bottom at the anchor
  /// Field by field.
  friend bool operator==(const TLMTextProperties&, const TLMTextProperties&) = default;
};

/// A landmark: a position with a symbol and a caption. A value-initialised
/// record is all zero (the record reads outside the list give).
struct VEXA_API TLandMark {
  double Latitude = 0;            ///< degrees
  double Longitude = 0;           ///< degrees
  double Altitude = 0;            ///< the application's unit
  uint8_t ClassFlag = 0;          ///< class 0..255
  int32_t Tag = 0;                ///< free for the application
  TSymbolProperties SymbolProps;  ///< the symbol
  TLMTextProperties Caption;      ///< the caption
  TLMIdentifier Identifier;       ///< at most kLMIdentifierLength bytes
  TDateTime Time = 0;             ///< a date and time
  /// Field by field.
  friend bool operator==(const TLandMark&, const TLandMark&) = default;
};

/// An entry of a symbol repository: a named symbol style.
struct VEXA_API TSymbol {
  TSymbolProperties Properties;  ///< the style
  std::string Name;              ///< at most kSymbolNameLength bytes
  int32_t Category = 0;          ///< free for the application
  /// Field by field.
  friend bool operator==(const TSymbol&, const TSymbol&) = default;
};

/// What OnLandMarkAction is asked about.
enum TLandMarkAction : uint8_t {
  lmaAdd,    ///< a landmark is to be added
  lmaRemove  ///< a landmark is to be removed
};

/// OnDrawLandmark: called before a landmark is drawn, with its control
/// pixel; a handler that sets Handled draws it itself (APoint may be moved
/// for the default drawing).
using TDrawLandMarkEvent = std::function<void(TObject* Sender, bool& Handled, TCanvas& Canvas, TPoint& APoint,
                                              const TLandMark& LandMarkData)>;
/// OnLandMarkAction: called before a landmark is added or removed; a
/// handler that clears Allowed keeps that landmark out (or in).
using TLandMarkActionEvent =
    std::function<void(TObject* Sender, bool& Allowed, TLandMarkAction Action, const TLandMark& LandMarkData)>;

// ---------------------------------------------------------------- defaults and symbols

/// The landmark a new map adds when given only a position: class 0, tag 0;
/// symbol lmCross, size 7, blue on white, not transparent, direction 0,
/// length 10; caption empty, 8 points "MS Sans Serif", no styles, black on
/// white, transparent, dx 0, dy 8, direction 0, centred, top-aligned.
VEXA_API TLandMark DefaultLandMark();
/// The starting values of a symbol read from a repository file: the default
/// landmark's symbol, an empty name, category 0.
VEXA_API TSymbol DefaultSymbolRecord();

/// Draws one symbol at (x, y) with a pen of width 1 in ColorFG and, unless
/// Transparent, ColorBG as fill or halo; d = Size (half size), lines include
/// both end points, directions as above:
/// - lmPlus, lmCross: vertical and horizontal (diagonal) lines of half
///   length d; unless transparent first a halo, the same lines in ColorBG
///   moved by one pixel in each of the eight directions;
/// - lmSquare: the square (x − d, y − d) … (x + d, y + d), filled;
///   lmCrossBox: the same with both diagonals;
/// - lmCircle: the circle of radius d, filled; lmSpade: the rhombus with
///   corners d above, right, below and left, filled;
/// - lmTriangle: the tip d pixels out in Direction, its sides 2d long
///   leaving the tip at ±20° from the opposite direction, filled;
/// - lmArrowFrom: a shaft of Length pixels from (x, y) in Direction with a
///   head of sides d at ±20° at its far end; lmArrowTo: the same shaft
///   with the head at (x, y);
/// - lmUserDef: a plus of half length 2 (9 pixels).
/// Size and Length are clamped to 0 … 10 000; a Kind outside the table draws
/// nothing. The canvas's pen and brush are left as the symbol set them.
VEXA_API void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, int32_t x, int32_t y, TLandMarkElement Element,
                                         TColor ColorFG, TColor ColorBG, int32_t Size, int32_t Direction,
                                         int32_t Length, bool Transparent);

/// The symbol name of a repository or landmark file (any case, blanks
/// around it ignored): the ten LMTypeNames and "cross", …; any other text
/// gives lmCross.
VEXA_API TLandMarkElement LandMarkElementFromName(const std::string& Name);

// ---------------------------------------------------------------- the landmark list

/// Landmarks per storage block.
inline constexpr int32_t kLandMarkBlock = 1000;
/// LMRandomDisplayThreshold at start.
inline constexpr int32_t kDefaultLMRandomThreshold = 20000;
/// Thresholds up to this value are ignored.
inline constexpr int32_t kMinLMRandomThreshold = 1000;

/// The landmarks of a map, with their class visibility, highlight and
/// display threshold. Indices are 1-based. Storage comes in blocks of
/// kLandMarkBlock landmarks through the guarded allocation: a block that
/// cannot be had raises EVexaGeoMapError with the owner's message ending in
/// "\": insufficient memory", the list unchanged. Removals fill each gap
/// with the last landmark, so the order of the others is not kept; an
/// empty list shrinks back to one block.
///
/// Every addition and removal asks the owner's OnLandMarkAction first
/// (Sender the owner); a read from a file replaces the whole list without
/// asking. Class arguments outside 0..255 (−1 among them) mean any class.
class VEXA_API TLandMarkList {
public:
  /// Owner names the messages and is the events' Sender; Action, when not
  /// nullptr, is the OnLandMarkAction to ask (it must outlive the list).
  explicit TLandMarkList(TComponent& Owner, const TLandMarkActionEvent* Action = nullptr);
  /// Frees the blocks.
  ~TLandMarkList();
  TLandMarkList(const TLandMarkList&) = delete;
  TLandMarkList& operator=(const TLandMarkList&) = delete;

  /// Number of landmarks.
  int32_t Count() const;
  /// Landmarks the storage holds room for (whole blocks).
  int64_t Capacity() const;

  /// Appends Mark (identifier and caption cut to their capacities) unless
  /// OnLandMarkAction vetoes it; true when added.
  bool Add(const TLandMark& Mark);
  /// Removes the landmarks of the class with (Δlat)² + (Δlong)² < Radius²;
  /// the number removed.
  int32_t RemoveNear(double Lat, double Long, int32_t ClassFlag, double Radius);
  /// Removes the landmarks of the class with Left < longitude < Right and
  /// Bottom < latitude < Top.
  int32_t RemoveInRect(const TRectDouble& Rect, int32_t ClassFlag);
  /// Removes the landmark FindNearest gives (0 or 1 removed).
  int32_t RemoveNearest(double Lat, double Long, int32_t ClassFlag);
  /// Removes landmark Index (0 or 1 removed; nothing outside 1..Count).
  int32_t RemoveAt(int32_t Index);
  /// Removes the last landmark (0 or 1 removed).
  int32_t RemoveLast();
  /// Removes every landmark; the number removed.
  int32_t RemoveAll();
  /// Removes every landmark of the class; the number removed.
  int32_t RemoveAll(int32_t ClassFlag);
  /// Index of the landmark of the class nearest to the position by squared
  /// difference in degrees (the first on ties); 0 when there is none.
  int32_t FindNearest(double Lat, double Long, int32_t ClassFlag) const;

  /// Landmark Index; a zero record outside 1..Count.
  TLandMark Get(int32_t Index) const;
  /// Replaces landmark Index (texts cut); ignored outside 1..Count.
  void Set(int32_t Index, const TLandMark& Mark);
  /// The landmark at a 0-based position, which must be below Count.
  const TLandMark& operator[](int32_t Pos) const;

  /// Whether landmarks of a class are drawn (all classes at start).
  bool ClassVisible(uint8_t ClassFlag) const { return FClassVisible[ClassFlag]; }
  /// Shows or hides a class.
  void SetClassVisible(uint8_t ClassFlag, bool Value) { FClassVisible[ClassFlag] = Value; }

  /// The highlighted landmark (1-based, 0 none); values outside 0..Count
  /// are ignored. Every removal operation resets it to 0.
  int32_t HighLight() const { return FHighLight; }
  /// Sets the highlighted landmark.
  void SetHighLight(int32_t Index);
  /// The highlight's colours (blue on yellow at start) and transparency
  /// (false at start).
  TColor HighLightColorFG() const { return FHighColorFG; }
  /// See HighLightColorFG.
  TColor HighLightColorBG() const { return FHighColorBG; }
  /// See HighLightColorFG.
  bool HighLightTransparent() const { return FHighTransparent; }
  /// Sets the highlight's colours and transparency.
  void SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent);

  /// The landmark whose properties AddLandMark takes where it is given
  /// none (DefaultLandMark at start; texts cut when stored).
  const TLandMark& Default() const { return FDefault; }
  /// Sets the default landmark.
  void SetDefault(const TLandMark& Value);

  /// Largest number of landmarks drawn at once; values up to
  /// kMinLMRandomThreshold are ignored.
  int32_t RandomDisplayThreshold() const { return FRandomThreshold; }
  /// Sets the threshold (ignored up to kMinLMRandomThreshold).
  void SetRandomDisplayThreshold(int32_t Value);

  // ------------------------------------------------------------ files (docs/FORMATS.md, "Landmark XML")

  /// Reads the landmark set DataID (any when empty; ignoring case) that
  /// follows in the file: the lines up to its header line, then its
  /// landmarks up to "/gmlandmarks" or the end of the input. The set is read
  /// aside and replaces the whole list (highlight reset) only when it is
  /// complete; false, nothing changed, when no header matches.
  bool ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);
  /// The same from a file; false for a missing or not regular file.
  bool LoadFromFile(const std::string& FName, const std::string& DataID);
  /// Writes the list as the set DataID (the XML declaration when
  /// CreateHeader); EInOutError when the writer fails.
  void WriteToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const;
  /// Writes a whole landmark file through a temporary file.
  void SaveToFile(const std::string& FileName, const std::string& DataID) const;
  /// The text WriteToOpenXMLFile writes.
  std::string XmlText(bool CreateHeader, const std::string& DataID) const;

private:
  TLandMark& At(int32_t Pos);
  bool Allowed(TLandMarkAction Action, const TLandMark& Mark) const;
  /// Removes, from the first position on, every landmark Match accepts and
  /// OnLandMarkAction allows; the landmark moved into a gap is tested too.
  int32_t RemoveWhere(const std::function<bool(const TLandMark&)>& Match);
  void RemovePos(int32_t Pos);
  void ShrinkWhenEmpty();
  /// Takes a list read aside as the whole list.
  void Replace(landmarks_detail::TBlocks&& Read);

  TComponent& FOwner;
  const TLandMarkActionEvent* FAction;
  std::unique_ptr<landmarks_detail::TBlocks> FStore;
  std::array<bool, 256> FClassVisible;
  int32_t FHighLight = 0;
  TColor FHighColorFG = clBlue;
  TColor FHighColorBG = clYellow;
  bool FHighTransparent = false;
  TLandMark FDefault;
  int32_t FRandomThreshold = kDefaultLMRandomThreshold;
};

// ---------------------------------------------------------------- painting

/// The view the landmark layer draws into.
struct VEXA_API TLandMarkView {
  /// Whether a position lies in the visible area (the map tests it with
  /// PositionInMap against the positions of the control's corners); every
  /// position counts when empty.
  std::function<bool(double Lat, double Long)> InView;
  /// The control pixel of a position; false when it has none.
  std::function<bool(double Lat, double Long, TPoint& Pixel)> ToPixel;
  int32_t Width = 0;   ///< the control's width
  int32_t Height = 0;  ///< the control's height
};

/// Draws the landmark layer of a map's painting on Canvas:
/// 1. counts the landmarks of visible classes in view; when that count
///    exceeds the list's RandomDisplayThreshold, each landmark is shown
///    with probability threshold / count (BRandom, so a seeded platform
///    generator repeats the subset);
/// 2. for each shown landmark of a visible class that has a pixel, calls
///    OnDrawLandmark (when assigned, Sender as given, Handled false); unless
///    the handler set Handled and when the pixel lies within 1 ≤ x < Width,
///    1 ≤ y < Height, draws its symbol and, when its text is not empty, its
///    caption (font orientation from its direction, anchored by its
///    alignments through RotatedTextOffset);
/// 3. draws the highlighted landmark (when its class is visible) in the
///    highlight colours, symbol and caption, without asking the handler.
VEXA_API void DrawLandMarks(TCanvas& Canvas, const TLandMarkList& Marks, const TLandMarkView& View,
                            TObject* Sender, const TDrawLandMarkEvent& OnDrawLandmark);

/// Draws a landmark's caption at the landmark's control pixel (x, y) as
/// DrawLandMarks does.
VEXA_API void DrawLandMarkCaption(TCanvas& Canvas, int32_t x, int32_t y, const TLMTextProperties& Caption);

}  // namespace vexa
