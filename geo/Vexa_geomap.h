#pragma once
/// @file
/// Unit Vexa_geomap: TGeoMap, the control that holds a raster map image and
/// relates its pixels to geographic positions, and the calibration records
/// and XML file routines it shares with the atlas.
///
/// A calibration is fitted from graticule lines traced on the image
/// (cmParabolicIp) or from control points (the other models) and converts
/// image pixels (column x to the right, row y downward, from 0) to latitude
/// and longitude in degrees and back. It is stored as XML beside the image
/// (docs/FORMATS.md, "Map calibration XML"); docs/GEO.md ("Map calibration")
/// describes the models, the conversions and their failures.
///
/// ```cpp
/// vexa::TGeoMap map(nullptr);
/// map.SetCalibModel(vexa::cmEquiRect);
/// map.AddCalibPoint(10.0, 20.0, 0, 0);     // latitude, longitude, pixel
/// map.AddCalibPoint(10.0, 21.0, 100, 0);
/// map.AddCalibPoint(9.0, 20.0, 0, 100);
/// bool valid = false;
/// double longitude = map.CalcLongitude(50, 0, valid);   // 20.5
/// ```

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/graphics/Vexa_canvas.h"
#include "geo/Vexa_geobasics.h"
#include "geo/Vexa_landmarks.h"
#include "geo/Vexa_symbolrepo.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_export.h"
#include "platform/Vexa_textfile.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_graphtypes.h"
#include "platform/graphics/Vexa_imagefiles.h"
#include "platform/ui/Vexa_controls.h"

namespace vexa {

namespace geocalib_detail {
class TCalibration;
}
namespace geomap_detail {
struct TViewFrame;
}

/// The error class of Vexa_geomap.
VEXA_DECLARE_EXCEPTION(EVexaGeoMapError, EVexaError);

// ---------------------------------------------------------------- calibration records

/// The calibration models (ordinals 0–6).
enum TCalibModel : uint8_t {
  cmParabolicIp,        ///< parabolas through traced graticule lines, interpolated between them
  cmBiquadraticPn,      ///< second-order polynomials in both directions
  cmConicConformal,     ///< a cone: latitude from the distance to an apex, longitude from the angle
  cmMillerCylindrical,  ///< Miller's cylindrical projection
  cmEquiRect,           ///< affine in both directions (equirectangular maps)
  cmUTM,                ///< affine to UTM northing and easting of one zone
  cmUndefined           ///< no conversion
};

/// The kind of a traced graticule line.
enum TGratLineKind : uint8_t { gtlMeridian, gtlParallel };

/// The corners of a map, in the order of TCornerArray.
enum TCorners : uint8_t { gcoTopLeft, gcoBottomLeft, gcoBottomRight, gcoTopRight };

/// A position in degrees.
struct VEXA_API TCoords {
  double Latit = 0;
  double Longit = 0;
};

/// Positions of the four corners, indexed by TCorners.
using TCornerArray = std::array<TCoords, 4>;

/// A control point: a position and its image pixel. For cmUTM Latitude and
/// Longitude hold the northing and the easting in metres.
struct VEXA_API TCalQuad {
  double Latitude = 0;
  double Longitude = 0;
  int32_t MapX = 0;
  int32_t MapY = 0;
};

/// Capacities of a calibration.
inline constexpr int32_t MaxCalibLines = 25;       ///< graticule lines
inline constexpr int32_t MaxCalibLinePoints = 10;  ///< points of one graticule line
inline constexpr int32_t MaxCalQuads = 200;        ///< control points

/// A graticule line traced on the image: a meridian (LineValue its
/// longitude) or a parallel (its latitude), with the first NumPoints pixels
/// of CalPoints.
struct VEXA_API TCalibLine {
  TGratLineKind LineType = gtlMeridian;
  double LineValue = 0;
  int32_t NumPoints = 0;
  std::array<TPoint, MaxCalibLinePoints> CalPoints{};
};

/// A calibration as stored in its XML file: the first NumCalLines lines and
/// the first NumCalQuads control points count. UTMZone is −1 when unset.
struct VEXA_API TCalibData {
  std::string MapFName;  ///< the map image file
  std::string Caption;
  TCornerArray Corners{};
  double Resolution = 0;  ///< metres per pixel
  int32_t NumCalLines = 0;
  std::array<TCalibLine, MaxCalibLines> CalLines{};
  int32_t NumCalQuads = 0;
  std::array<TCalQuad, MaxCalQuads> CalQuads{};
  int32_t UTMZone = -1;
  bool UTMSouth = false;
  TGeoEllipsoid Ellipsoid = gelWGS84;
};

/// The model names of the calibration files, by TCalibModel.
inline constexpr std::array<const char*, 7> CalibModelNames{
    "parabolicip", "biquadraticpn", "conicconformal", "millercylindrical", "equirect", "utm", "undefined"};

/// The graticule line kinds of the calibration files, by TGratLineKind.
inline constexpr std::array<const char*, 2> GratLineKindNames{"meridian", "parallel"};

/// The elements of the map's XML files (calibration, landmarks, symbols);
/// gmxInvalid stands for every unknown or malformed element.
enum TGeoMapXmlTag : uint8_t {
  gmxGeoMap,         ///< "geomap": a calibration
  gmxGeoMapEnd,      ///< "/geomap"
  gmxCalLine,        ///< "calline": a graticule line
  gmxCorners,        ///< "corners"
  gmxResolution,     ///< "resolution"
  gmxLandmarks,      ///< "gmlandmarks": a landmark list
  gmxLandmarksEnd,   ///< "/gmlandmarks"
  gmxLandmark,       ///< "landmark"
  gmxCalQuads,       ///< "calquads": the control points
  gmxSymbols,        ///< "lmsymbols": a symbol repository
  gmxSymbolsEnd,     ///< "/lmsymbols"
  gmxSymbol,         ///< "symbol"
  gmxUTMZone,        ///< "utmzone"
  gmxUTMSouth,       ///< "utmsouth"
  gmxEllipsoid,      ///< "ellipsoid"
  gmxInvalid         ///< "invalidtag"
};

/// The element names in the order of TGeoMapXmlTag.
inline const std::array<std::string, 16> GeoMapXmlTagNames{
    "geomap",    "/geomap", "calline", "corners",   "resolution", "gmlandmarks", "/gmlandmarks", "landmark",
    "calquads",  "lmsymbols", "/lmsymbols", "symbol", "utmzone",  "utmsouth",    "ellipsoid",    "invalidtag"};

/// Largest map image, in pixels.
inline constexpr int64_t MaxMapImagePixels = 3000000;

// ---------------------------------------------------------------- unit routines

/// Whether a position lies inside the quadrilateral of the corners
/// (top-left, bottom-left, bottom-right, top-right): every edge sees it on
/// the same strict side as the closing edge. A position on an edge or a
/// corner is outside; so is a NaN position.
VEXA_API bool PositionInMap(double Latit, double Longit, const TCornerArray& Corners);

/// Writes a calibration (docs/FORMATS.md): the XML declaration when
/// CreateHeader, then the calibration element with DataID. Counts beyond
/// the capacities are taken as the capacities, an ellipsoid outside the
/// table as gelWGS84, a model outside the table as "undefined". Raises
/// EInOutError when the writer fails.
VEXA_API void WriteRawCalDataToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID,
                                           const TCalibData& CalData, TCalibModel CalibModel);

/// Reads the calibration DataID (any when empty; compared ignoring case)
/// from a calibration file into a record, without a map: short graticule
/// lines are kept, a missing model is cmBiquadraticPn. True when the header
/// was found and read; false, CalData and CalibModel untouched, for a
/// missing file, a nullptr stream or no matching header. Raises
/// EVexaGeoMapError "ParseCalibData: invalid type of graticule line:
/// type=\"...\"" and "ParseCalibData: specified number of calibration
/// points and actual number does not match", leaving both untouched.
VEXA_API bool ParseCalibData(const std::string& FName, const std::string& DataID, TCalibData& CalData,
                             TCalibModel& CalibModel);
/// The same from a stream's position.
VEXA_API bool ParseCalibData(TStream* InStream, const std::string& DataID, TCalibData& CalData,
                             TCalibModel& CalibModel);

// ---------------------------------------------------------------- view records and events

/// One entry of the zoom history: the image pixel at the view's top-left
/// corner and the magnification.
struct VEXA_API TgmZoomStackEntry {
  int32_t Left = 0;  ///< image column at the view's left edge
  int32_t Top = 0;   ///< image row at the view's top edge
  double MagF = 0;   ///< magnification
  /// Field-wise equality.
  friend bool operator==(const TgmZoomStackEntry&, const TgmZoomStackEntry&) = default;
};

/// Entries of the zoom history.
inline constexpr int32_t ZoomStackSize = 16;
/// Capacity of the mouse trace.
inline constexpr int32_t MaxMouseTracePoints = 5000;
/// Smallest magnification (control pixels per image pixel).
inline constexpr double MinMagnification = 1.0 / 1000.0;
/// Largest magnification.
inline constexpr double MaxMagnification = 1000.0;

/// What the map draws from its calibration.
enum TShowGrat : uint8_t {
  sgNone,             ///< nothing
  sgPoints,           ///< the calibration points
  sgLines,            ///< the graticule lines
  sgPointsAndLines,   ///< both
  sgUTMGrid,          ///< the UTM grid (cmUTM only)
  sgPointsAndUTMGrid  ///< the UTM grid and the calibration points
};

/// OnBeforeRenderData, OnDataRendered: the canvas the view is composed on
/// (the control's, a bitmap's or the printer's), before the graticule and
/// after everything but the frame.
using TRenderEvent = std::function<void(TObject* Sender, TCanvas& Canvas)>;

/// Draws on an empty map before it becomes the map image: the canvas of the
/// Wid x Hgt bitmap and the bounds it covers.
using TOnDrawMapDataEvent = std::function<void(TObject* Sender, TCanvas& Canvas, double LatLow, double LongLow,
                                               double LatHigh, double LongHigh, int32_t Wid, int32_t Hgt)>;

// ---------------------------------------------------------------- the map control

/// OnMapImageRequest: may change the file name of the image to load.
using TMapImgRequestEvent = std::function<void(TObject* Sender, std::string& FileName)>;

/// A map image with its calibration.
///
/// Every change of calibration points refits the graticule and the model
/// and recomputes the corners and the resolution; conversions never raise
/// and report through their results whether they could give a value.
class VEXA_API TGeoMap : public TCustomControl {
public:
  explicit TGeoMap(TComponent* AOwner);
  ~TGeoMap() override;

  // ------------------------------------------------------------ calibration state

  TCalibModel CalibModel() const;
  /// Stores the model (ordinals beyond cmUndefined are ignored) and refits;
  /// the calibration points are kept.
  void SetCalibModel(TCalibModel Value);
  /// The calibration's UTM zone, −1 when unset.
  int32_t UTMZone() const;
  /// Accepts 1..60 only; other values are ignored.
  void SetUTMZone(int32_t Value);
  THemisphere UTMHemisphere() const;
  void SetUTMHemisphere(THemisphere Value);
  const TCalibData& CalibData() const;
  /// Replaces the calibration (counts clamped to the capacities, an
  /// ellipsoid outside the table as gelWGS84, a zone outside 1..60 as −1)
  /// and refits.
  void SetCalibData(const TCalibData& Value);
  /// The calibration's caption (the map shows no control text).
  const std::string& Caption() const;
  void SetCaption(const std::string& Value);
  /// The calibration file last loaded through SetCalDatName.
  const std::string& CalibDataFile() const { return FCalDatName; }
  /// Loads the calibration file Name (remembered) when it is a regular
  /// file; otherwise forgets the map image. Repaints.
  void SetCalDatName(const std::string& Name);

  // ------------------------------------------------------------ calibration points

  /// Appends a pixel to the graticule line of that kind and value (a new
  /// line when there is none and fewer than MaxCalibLines exist); false
  /// when the line is full, no line can be made or LineValue is not finite.
  /// cmParabolicIp only, else EVexaGeoMapError. Refits and repaints.
  bool AddCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX, int32_t PixPosY);
  /// Appends a control point; false when MaxCalQuads exist or a value is
  /// not finite. cmBiquadraticPn to cmEquiRect only, else EVexaGeoMapError.
  bool AddCalibPoint(double Latit, double Longit, int32_t PixPosX, int32_t PixPosY);
  /// Appends a UTM control point (northing, easting in metres) of the
  /// calibration's zone and hemisphere, which are set first; another zone
  /// or hemisphere raises "UTM zone parameter changed". cmUTM only.
  bool AddCalibPoint(double Northing, double Easting, int32_t Zone, THemisphere Hemisphere, int32_t PixPosX,
                     int32_t PixPosY);
  /// Removes the first point equal to the pixel from the graticule line of
  /// that kind and value (the line's last point takes its place; a line
  /// left empty is replaced by the last line). cmParabolicIp only.
  bool RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, int32_t PixPosX, int32_t PixPosY);
  /// Removes the point nearest to the pixel (first on ties) and remembers
  /// it for RestoreLastDeletedCalPoint: a graticule point under
  /// cmParabolicIp, a control point under every other model. False when
  /// there is no point.
  bool RemoveCalibPoint(int32_t PixPosX, int32_t PixPosY);
  /// Adds the point removed last by RemoveCalibPoint(PixPosX, PixPosY) back
  /// (graticule point under cmParabolicIp, control point otherwise), once.
  void RestoreLastDeletedCalPoint();
  /// Empties the calibration (the model stays) and repaints.
  void ClearCalibData();
  /// Refits graticule and model, recomputes corners and resolution, repaints.
  void RecalcCalibration();

  // ------------------------------------------------------------ conversions

  /// Latitude of an image pixel; valid false (result 0) when the model
  /// cannot give a finite one.
  double CalcLatitude(int32_t x, int32_t y, bool& valid) const;
  double CalcLatitude(const TPoint& APoint, bool& valid) const;
  /// Longitude of an image pixel, as CalcLatitude.
  double CalcLongitude(int32_t x, int32_t y, bool& valid) const;
  double CalcLongitude(const TPoint& APoint, bool& valid) const;
  /// Image pixel of a position (rounded, ties to even); false, x and y
  /// unchanged, when the model cannot give one inside the int32 range.
  bool CalcPixelCoords(double Lat, double Long, int32_t& x, int32_t& y) const;
  /// Image pixel of UTM coordinates of the calibration's zone; cmUTM only
  /// (otherwise (0, 0) and false).
  bool CalcPixelCoordsUTM(double Northing, double Easting, int32_t& x, int32_t& y) const;
  /// Pixel row of the northing line at column x, and pixel column of the
  /// easting line at row y (saturated to the int32 range, 0 for NaN).
  int32_t CalcUTMyFromNorthingX(double Northing, int32_t x) const;
  int32_t CalcUTMxFromEastingY(double Easting, int32_t y) const;
  /// Recomputes the corners and the resolution from the model and the image size.
  void CalcExtentsAndResolution();
  /// Standard deviations of the pixel residuals of the control points per
  /// axis (0 for fewer than 3 points and for cmParabolicIp, cmUndefined).
  void CalibQuality(double& QualX, double& QualY) const;
  /// PositionInMap against the calibration's corners.
  bool IsPositionWithinMap(double Latit, double Longit) const;

  // ------------------------------------------------------------ calibration files

  /// Writes the calibration (corners and resolution recomputed first, the
  /// image file name as MapFName) through a temporary file.
  void SaveCalDataAsXML(const std::string& FileName, const std::string& DataID);
  /// The same to a stream (nothing for nullptr).
  void SaveCalDataAsXML(TStream* OutStream, const std::string& DataID);
  /// The same to an open text file.
  void WriteCalDataToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID);
  /// Reads the calibration DataID (any when empty; compared ignoring case),
  /// commits it, loads its map image when it names one and refits. True
  /// when a header was found and read, for cmParabolicIp only with two
  /// fitted parallels and meridians. False, nothing changed, for a missing
  /// (or not regular) file, nullptr and no matching header. A format error
  /// raises EVexaGeoMapError and leaves the calibration untouched; an
  /// image that cannot be used leaves the new calibration without image
  /// and propagates its error.
  [[nodiscard]] bool LoadCalDataFromXML(const std::string& FName, const std::string& DataID);
  [[nodiscard]] bool LoadCalDataFromXML(TStream* InStream, const std::string& DataID);
  [[nodiscard]] bool ReadCalDataFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);

  // ------------------------------------------------------------ map image

  const std::string& MapImgFile() const { return FMapImgName; }
  /// Loads the image (after OnMapImageRequest) when the file is a regular
  /// file: BMP, PNG or JPEG by content, at most MaxMapImagePixels pixels
  /// (checked from the header before decoding). Decoded aside: a failure
  /// raises and keeps image, name and size. A missing file clears the image.
  void SetMapImgName(const std::string& Name);
  int32_t MapImgWidth() const { return FMapImgWidth; }
  int32_t MapImgHeight() const { return FMapImgHeight; }
  const TBitmap& MapBitmap() const { return *FGrafBmp; }
  /// Copies a bitmap as the map image ("$unknown$" as its name); the same
  /// pixel limit. Nothing for nullptr.
  void SetMapBitMap(const TBitmap* Value);
  /// Removes the image and the calibration.
  void Clear();

  /// May change the file name SetMapImgName loads.
  TMapImgRequestEvent OnMapImageRequest;
  /// Progress of decoding a JPEG map image (passed to TJPEGImage::OnProgress).
  TProgressEvent OnDataLoading;

  // ------------------------------------------------------------ landmarks (Vexa_geomap_landmarks.cpp)
  // The map's TLandMarkList: indices 1-based, class arguments outside
  // 0..255 mean any class, every addition and removal asks OnLandMarkAction
  // first and repaints; removals reset HighLightLandMark and fill gaps with
  // the last landmark.

  /// Adds a landmark with every other property from LandMarkDefault.
  void AddLandMark(double Lat, double Long, double Altitude);
  /// ... with identifier (cut to 15 bytes) and time given.
  void AddLandMark(double Lat, double Long, double Altitude, const TLMIdentifier& Identifier, TDateTime Time);
  /// ... with caption text (cut to 80 bytes), size and colour given.
  void AddLandMark(double Lat, double Long, double Altitude, const std::string& CaptionText, int32_t CaptionSize,
                   TColor CaptionColor);
  /// ... with both.
  void AddLandMark(double Lat, double Long, double Altitude, const TLMIdentifier& Identifier, TDateTime Time,
                   const std::string& CaptionText, int32_t CaptionSize, TColor CaptionColor);
  /// ... with the symbol given; the caption from LandMarkDefault.
  void AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element, uint8_t ClassFlag,
                   const TLMIdentifier& Identifier, TDateTime Time, int32_t Tag, TColor ColorFG, TColor ColorBG,
                   int32_t Size, bool Transparent, int32_t Direction, int32_t Length);
  /// Removes the landmarks of the class closer than Radius degrees
  /// ((Δlat)² + (Δlong)² < Radius²); the number removed.
  int32_t RemoveLandMark(double Lat, double Long, int32_t ClassFlag, double Radius);
  /// Removes the landmarks of the class strictly inside the rectangle
  /// (Left < longitude < Right, Bottom < latitude < Top).
  int32_t RemoveLandMark(const TRectDouble& Rect, int32_t ClassFlag);
  /// Removes the landmark of the class nearest to the position.
  int32_t RemoveLandMark(double Lat, double Long, int32_t ClassFlag);
  /// Removes landmark LmIndex (nothing outside 1..NumLandMarks).
  int32_t RemoveLandMark(int32_t LmIndex);
  /// Removes the last landmark.
  void RemoveLastLandMark();
  /// Removes every landmark (each asked for with OnLandMarkAction).
  void RemoveAllLandMarks();
  /// Removes every landmark of the class.
  void RemoveAllLandMarks(int32_t ClassFlag);
  /// Index of the landmark of the class nearest to the position (squared
  /// difference in degrees, the first on ties); 0 when there is none.
  int32_t FindLandMark(double Lat, double Long, int32_t ClassFlag) const;
  /// Number of landmarks.
  int32_t NumLandMarks() const;
  /// Landmark i; a zero record outside 1..NumLandMarks.
  TLandMark GetLandMarkData(int32_t i) const;
  /// Replaces landmark i (texts cut); ignored outside 1..NumLandMarks.
  void SetLandMarkData(int32_t i, const TLandMark& LandMark);
  /// Whether landmarks of class i are drawn (all at start).
  bool GetClassVisibility(uint8_t i) const;
  /// Shows or hides class i; repaints.
  void SetClassVisibility(uint8_t i, bool Value);
  /// Colours and transparency of the highlighted landmark's drawing.
  void SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent);
  /// The highlighted landmark (0 none); values outside 0..NumLandMarks are
  /// ignored.
  int32_t HighLightLandMark() const;
  /// Sets the highlighted landmark; repaints.
  void SetHighLightLandMark(int32_t Value);
  /// The landmark whose properties the AddLandMark forms take where they
  /// are given none (DefaultLandMark at start).
  const TLandMark& LandMarkDefault() const;
  /// Sets the default landmark (texts cut).
  void SetLandMarkDefault(const TLandMark& Value);
  /// Largest number of landmarks drawn at once (random sampling above it);
  /// values up to 1000 are ignored.
  int32_t LMRandomDisplayThreshold() const;
  /// Sets the threshold (ignored up to 1000); repaints.
  void SetLMRandomDisplayThreshold(int32_t Value);
  /// The landmark list, for the painting and the atlas.
  const TLandMarkList& LandMarks() const { return FLandMarks; }

  /// Reads a landmark set (docs/FORMATS.md, "Landmark XML"): the set DataID
  /// (any when empty) replaces all landmarks, without OnLandMarkAction,
  /// when its header is found; false, nothing changed, otherwise.
  bool LoadLandMarks(const std::string& FName, const std::string& DataID);
  /// The same from an open file's position (the next matching set).
  bool ReadLandMarksFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);
  /// Writes the landmarks as the set DataID (through a temporary file).
  void SaveLandmarks(const std::string& FileName, const std::string& DataID) const;
  /// Writes the landmarks to an open file (the XML declaration when
  /// CreateHeader).
  void WriteLandMarksToOpenXMLFile(TTextWriter& OutFile, bool CreateHeader, const std::string& DataID) const;

  /// Asked before each landmark is added or removed.
  TLandMarkActionEvent OnLandMarkAction;
  /// Called before each landmark is drawn (DrawLandMarks).
  TDrawLandMarkEvent OnDrawLandmark;

  // ============================================================ view
  // (Vexa_geomap_view.cpp)

  /// Control pixels per image pixel.
  double Magnification() const { return FMagnify; }
  /// Stores the magnification, clamped to MinMagnification ... MaxMagnification
  /// (non-finite or ≤ 0 values are ignored), and repaints.
  void SetMagnification(double Value);
  /// The image pixel shown at the control's top-left corner.
  TPoint TopLeft() const { return FTopLeft; }
  /// Stores the top-left image pixel and repaints.
  void SetTopLeft(const TPoint& Value);
  /// Image pixel under a control pixel: (round(x / mag) + TopLeft.x, ...),
  /// saturated to the int32 range.
  TPoint ControlToMapImage(const TPoint& APoint) const;
  /// Control pixel of an image pixel: (round((x − TopLeft.x) · mag), ...).
  TPoint MapImageToControl(const TPoint& APoint) const;
  /// Shows the whole image: the magnification that fits both sides, TopLeft
  /// (0, 0). Nothing without an image.
  void ZoomFitPage();
  /// Pulls TopLeft back so that the view stays inside the image where it can.
  void PanMapToFillWindow();
  /// Centres the view on an image pixel (kept inside the image) and repaints.
  void BringMapPixelToCenter(const TPoint& APoint);
  /// Centres the view on a position when it has a pixel (kept inside the
  /// image, TopLeft not negative) and repaints.
  void BringLocationToCenter(double Latitude, double Longitude);

  /// Stores TopLeft and the magnification in the zoom history (16 entries,
  /// cyclic); nothing while the component is being loaded.
  void ZoomStateOnStack();
  /// Empties the zoom history and stores the current state as its first entry.
  void ClearZoomHistory();
  /// Restores the entry Index (−15 ... 0) steps back from the last one
  /// stored (0: the last), unless it is all zero; other indices do nothing.
  void ZoomHistory(int32_t Index);
  /// Entry StackIx (1 ... 16) of the history; a zero record outside.
  TgmZoomStackEntry GetZoomStackEntry(int32_t StackIx) const;

  /// True when MouseAction is maPan; writing sets maPan or maNone.
  bool AllowPan() const { return FMouseAction == maPan; }
  void SetAllowPan(bool Value) { SetMouseAction(Value ? maPan : maNone); }  ///< maPan or maNone
  /// Smooth (halftone) scaling of the image.
  bool AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(bool Value);  ///< stores and repaints
  /// The magnification up to which the image is scaled once into a cache,
  /// clamped to 0 ... 2/3.
  double CacheMagLimit() const { return FCacheMagLimit; }
  void SetCacheMagLimit(double Value);  ///< NaN is ignored; repaints below 2/3
  TColor ColorBackGnd() const { return FColorBackGnd; }  ///< around and without the image
  void SetColorBackGnd(TColor Value);                     ///< stores and repaints
  TColor ColorGraticule() const { return FColorGraticule; }  ///< graticule and UTM grid lines
  void SetColorGraticule(TColor Value);                       ///< stores and repaints
  TColor ColorCalibPoints() const { return FColorCalibPoints; }  ///< calibration point markers
  void SetColorCalibPoints(TColor Value);                         ///< stores and repaints
  TColor ColorFrame() const { return FColorFrame; }  ///< the frame's border colour
  void SetColorFrame(TColor Value);                   ///< stores and repaints
  /// When set, panning never leaves the image (PanMapToFillWindow at once).
  bool ConfinePanToMapImage() const { return FConfinePan; }
  void SetConfinePanToMapImage(bool Value);  ///< setting it pulls the view back inside
  /// The text shown when no map is loaded.
  const std::string& EmptyMsg() const { return FEmptyMsg; }
  void SetEmptyMsg(const std::string& Value);  ///< stores and repaints
  TFrameStyle FrameStyle() const { return FFrameStyle; }  ///< the control's frame (DrawFrame)
  void SetFrameStyle(TFrameStyle Value);                   ///< stores and repaints
  /// Graticule spacing in degrees, clamped to 0 ... 60 (0: automatic).
  double GratLineDist() const { return FGratLineDist; }
  void SetGratLineDist(double Value);  ///< NaN is ignored; repaints
  /// UTM grid spacing in metres, clamped to 0 ... 10000000 (0: automatic).
  int32_t UTMGridDist() const { return FUTMGridDist; }
  void SetUTMGridDist(int32_t Value);  ///< stores clamped and repaints
  /// What the left button does (the reserved ordinals do nothing).
  TMouseActMode MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMouseActMode Value);  ///< ends a drag or box in progress
  TColor MouseTraceColor() const { return FColorMTrace; }  ///< colour of new trace points
  void SetMouseTraceColor(TColor Value) { FColorMTrace = Value; }  ///< for the next points
  bool MouseTraceInvert() const { return FMTraceInvert; }          ///< new points drawn inverted
  void SetMouseTraceInvert(bool Value) { FMTraceInvert = Value; }  ///< for the next points
  TShowGrat ShowGraticule() const { return FShowGrat; }            ///< what the calibration draws
  /// Repaints when the value changes (values beyond sgPointsAndUTMGrid are ignored).
  void SetShowGraticule(TShowGrat Value);
  /// While true painting is skipped; clearing it repaints.
  bool SuppressPaint() const { return FSuppressPaint; }
  void SetSuppressPaint(bool Value);  ///< clearing it repaints

  /// Latitude of the last mouse-down's image pixel (0 when it has none).
  double LastClickLatitude() const;
  double LastClickLongitude() const;                      ///< as LastClickLatitude
  int32_t LastClickPosX() const { return FLastClick.X; }  ///< image column of the last press
  int32_t LastClickPosY() const { return FLastClick.Y; }  ///< image row of the last press
  int32_t LastMousePosX() const { return FLastMouse.X; }  ///< image column of the last move
  int32_t LastMousePosY() const { return FLastMouse.Y; }  ///< image row of the last move
  /// 0 idle; 1 while a rectangle (zoom window, selection, box) is dragged;
  /// 2 while the left button pans or zooms.
  int32_t ZoomState() const { return FZoomState; }

  // ============================================================ painting
  // (Vexa_geomap_paint.cpp, the graticule and grid in Vexa_geomap_grid.cpp)

  /// Composes Width x Height control pixels of the view from image pixel
  /// TopLeft at magnification MagFact into DestBmp at (PosHoriz, PosVert),
  /// enlarging the bitmap as needed (pf24bit). Nothing without a map, for
  /// nullptr, sides below 1 or a magnification outside the range.
  void CopyToBMP(TBitmap* DestBmp, const TPoint& TopLeft, double MagFact, int32_t PosHoriz, int32_t PosVert,
                 int32_t Width, int32_t Height);

  TRenderEvent OnBeforeRenderData;  ///< after the image, before the graticule
  TRenderEvent OnDataRendered;      ///< after the trace, before the empty message and the frame

  // ============================================================ mouse
  // (Vexa_geomap_mouse.cpp)

  /// Forgets the mouse trace and repaints.
  void ClearMouseTrace();
  /// Trace point idx (1 ... NumMTracePoints): image pixel and colour; a zero
  /// record outside.
  TColoredPoint GetMTracePoint(int32_t idx) const;
  int32_t NumMTracePoints() const { return static_cast<int32_t>(FMTrace.size()); }  ///< points of the trace
  /// Draws the mouse trace on the control's canvas.
  void DrawMouseTrace();
  /// Box selection without blocking: the first call arms it and returns
  /// false; once a box was dragged with the left button the next call
  /// returns true with the box in image pixels (xLo ≤ xHi, yLo ≤ yHi) and
  /// disarms. The right button or MouseBoxAbort cancels.
  bool MouseBox(int32_t& xLo, int32_t& yLo, int32_t& xHi, int32_t& yHi);
  void MouseBoxAbort();  ///< cancels an armed or dragged box

  TZoomPanEvent OnZoomPan;                         ///< the mouse moved or zoomed the view
  TSelectRectEvent OnSelectRect;                   ///< maSelectRect: a rectangle was released
  TOnRubberBandActionEvent OnBeginRubberBand;     ///< maRubberBand: a band starts (image pixel)
  TOnRubberBandActionEvent OnContinueRubberBand;  ///< Ctrl+click: the band continues from here
  TOnRubberBandActionEvent OnEndRubberBand;       ///< a click ends the band

  // ============================================================ image operations
  // (Vexa_geomap_imageops.cpp)

  /// Writes the image as JPEG to FileName's folder and base name with ".jpg"
  /// (which becomes MapImgFile) and the calibration to FileName with ".xml".
  /// Nothing without a map.
  void SaveMap(const std::string& FileName, const std::string& DataID);
  /// Renames the image file (same folder and extension) to Name reduced to
  /// 8.3 characters and its base name; never overwrites. True on success.
  [[nodiscard]] bool RenameMapImg(const std::string& Name);
  /// Rescales the image by a factor (smooth when AntiAlias), every
  /// calibration pixel with it, refits; TopLeft (0, 0). Non-finite or ≤ 0
  /// factors and results beyond MaxMapImagePixels (raises the pixel-limit
  /// error) change nothing.
  void ResizeMap(double Magnification);
  /// The same so that the longer edge gets LongerEdgeLength pixels (> 0).
  void ResizeMap(int32_t LongerEdgeLength);
  /// Makes a blank equirectangular map of the bounds (optionally with a
  /// labelled grid every dLat, dLong degrees), lets OnDrawMapData draw on it
  /// and takes it with a nine-point cmEquiRect calibration. Wid x Hgt
  /// (each at least 100) beyond MaxMapImagePixels raises the pixel-limit error.
  void CreateEmptyMapInMemory(double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat,
                              double dLong, int32_t Wid, int32_t Hgt, bool ShowGrid,
                              const TOnDrawMapDataEvent& OnDrawMapData);
  /// The same, saved as FName's JPEG and calibration (SaveMap) and loaded
  /// back from the calibration file.
  void CreateAndLoadEmptyMap(const std::string& FName, double LatLow, double LongLow, double LatHigh,
                             double LongHigh, double dLat, double dLong, int32_t Wid, int32_t Hgt,
                             const TOnDrawMapDataEvent& OnDrawMapData);
  /// Copies the view with a one-pixel black border one pixel inside the edge
  /// to the clipboard. Nothing without a map.
  void CopyToClipboard();

  // ============================================================ printing and export
  // (Vexa_geomap_print.cpp)

  /// Prints the view on one page at ScaleF printer pixels per control pixel.
  void PrintIt(double ScaleF);
  /// Draws the view at (x, y) of the open printer's page, ScaleF printer
  /// pixels per control pixel; x, y become its bottom-right corner.
  void CopyToOpenPrinter(int32_t& x, int32_t& y, double ScaleF);
  /// Draws the image part MapWindow (image pixels) at Scale percent at
  /// (PosHoriz, PosVert) of the open printer's page.
  void CopyToOpenPrinter(const TRect& MapWindow, int32_t Scale, int32_t PosHoriz, int32_t PosVert);
  /// Draws Width x Height printer pixels from image pixel TopLeft at Scale
  /// percent at (PosHoriz, PosVert) of the open printer's page.
  void CopyToOpenPrinter(const TPoint& TopLeft, int32_t Scale, int32_t PosHoriz, int32_t PosVert, int32_t Width,
                         int32_t Height);
  /// Printed size of MapWindow at Scale percent: window × Scale / 100.
  void CalcExtentsOfPrint(const TRect& MapWindow, int32_t Scale, int32_t& Width, int32_t& Height) const;
  /// Copies the whole image with everything drawn on it at magnification 1.
  void CopyEntireMapToClipboard();

private:
  /// The landmarks (the block above forwards to it).
  TLandMarkList FLandMarks{*this, &OnLandMarkAction};
  /// Appends a control point whose position is finite (refit, repaint);
  /// false when it is not or the list is full.
  bool AddControlPoint(const TCalQuad& Point);
  /// Raises the "does not support this version of <Routine>" error unless
  /// the model is one of Allowed.
  void RequireModel(bool Allowed, const char* Routine) const;
  /// Reads a calibration whose header line was found; commits it and loads
  /// its image.
  bool ReadCalibrationAfterHeader(const std::string& HeaderLine,
                                  const std::function<int32_t(std::string&, std::string&)>& NextElement);
  /// The text of the calibration as the writers put it.
  std::string CalibrationText(bool CreateHeader, const std::string& DataID);
  /// Takes a decoded image as the map image.
  void CommitMapImage(TBitmap& Decoded, const std::string& Name);
  /// Forgets the map image (name empty, size 0).
  void ForgetMapImage();
  /// Raises the pixel-limit error unless Width × Height is within it.
  void CheckMapImageSize(int64_t Width, int64_t Height) const;

  std::unique_ptr<geocalib_detail::TCalibration> FCal;
  std::string FCalDatName;
  // The point removed last by RemoveCalibPoint(PixPosX, PixPosY).
  TCalQuad FBiQuadOops;
  bool FRestoreBiQuadOK = false;
  TGratLineKind FParaIpOopsKind = gtlMeridian;
  double FParaIpOopsValue = 0;
  TPoint FParaIpOopsPoint;
  bool FRestoreParaIpOK = false;

  std::unique_ptr<TBitmap> FGrafBmp;
  std::string FMapImgName;
  int32_t FMapImgWidth = 0;
  int32_t FMapImgHeight = 0;

  // ------------------------------------------------------------ view state
  using TViewFrame = geomap_detail::TViewFrame;  // a view to compose (internal)
  /// Stores the magnification when it is valid; true when stored.
  bool StoreMagnification(double Value);
  /// The view of the control itself.
  TViewFrame ControlView() const;
  /// Centres the view on an image pixel given in reals (kept inside).
  void CentreOn(double x, double y);

  double FMagnify = 1;
  TPoint FTopLeft;
  std::array<TgmZoomStackEntry, ZoomStackSize> FZoomStack{};
  int32_t FZStackPoi = 1;
  bool FAntiAlias = true;
  double FCacheMagLimit = 2.0 / 3.0;
  TColor FColorBackGnd = clSilver;
  TColor FColorGraticule = clBlue;
  TColor FColorCalibPoints = clRed;
  TColor FColorFrame = clBlack;
  bool FConfinePan = true;
  std::string FEmptyMsg = "GeoMap: empty";
  TFrameStyle FFrameStyle = fsSimple;
  double FGratLineDist = 0;
  int32_t FUTMGridDist = 0;
  TShowGrat FShowGrat = sgNone;
  bool FSuppressPaint = false;

  // ------------------------------------------------------------ painting
  /// Steps 1–7 of a view: image (or background and EmptyMsg), render
  /// events, graticule, landmarks, trace. Shared by Paint, CopyToBMP,
  /// printing and the clipboard.
  void ComposeView(TCanvas& Canvas, const TViewFrame& View);
  void PaintMapImage(TCanvas& Canvas, const TViewFrame& View);
  /// The cache of the whole image at the magnification (rebuilt on change).
  const TBitmap& CachedImage(double Mag);
  void PaintEmptyMsg(TCanvas& Canvas, const TViewFrame& View);
  void PaintGraticule(TCanvas& Canvas, const TViewFrame& View);
  void PaintParabolicGraticule(TCanvas& Canvas, const TViewFrame& View);
  void PaintModelGraticule(TCanvas& Canvas, const TViewFrame& View);
  void PaintCalibPoints(TCanvas& Canvas, const TViewFrame& View);
  void PaintUTMGrid(TCanvas& Canvas, const TViewFrame& View);
  /// The landmarks and the highlighted one (drawn by the landmark layer).
  void PaintLandMarkLayer(TCanvas& Canvas, const TViewFrame& View);
  void PaintMouseTrace(TCanvas& Canvas, const TViewFrame& View);
  /// Composes the view into a bitmap of the view's size.
  void ComposeToBitmap(TBitmap& Target, const TViewFrame& View);
  void InvalidateCache();

  std::unique_ptr<TBitmap> FImgCache;
  double FCacheMag = 0;
  bool FCacheAA = false;

  // ------------------------------------------------------------ mouse state
  /// The XOR outline of a dragged rectangle or band line (drawn twice to erase).
  void InvertDragShape();
  void FinishDragRect(TMouseButton Button);
  void ZoomToWindow(const TRect& Window);
  void PanTo(int32_t X, int32_t Y);
  void ZoomDragTo(int32_t X, int32_t Y);
  void AddTracePoint(int32_t X, int32_t Y);

  TMouseActMode FMouseAction = maPan;
  int32_t FZoomState = 0;
  TPoint FLastClick;
  TPoint FLastMouse;
  TPoint FDragAnchor;   // control pixel where the drag started
  TPoint FDragCurrent;  // control pixel of the drag's other end
  bool FDragShapeShown = false;
  TPoint FPanAnchorTopLeft;
  double FZoomAnchorMag = 1;
  bool FBandActive = false;
  TPoint FBandAnchor;  // control pixel of the band's last point
  enum TMouseBoxState : uint8_t { mbsIdle, mbsArmed, mbsDragging, mbsDone };
  TMouseBoxState FMouseBoxState = mbsIdle;
  TRect FMouseBoxResult;
  std::vector<TColoredPoint> FMTrace;
  std::vector<uint8_t> FMTraceFlags;  // bit 0 inverted, bit 1 end of a stroke
  TColor FColorMTrace = clWhite;
  bool FMTraceInvert = true;

  // ------------------------------------------------------------ printing
  /// Composes Width x Height printer pixels of the view from image pixel
  /// TopLeft at Mag onto the open printer's page at (x, y).
  void PrintView(const TPoint& TopLeft, double Mag, int32_t x, int32_t y, int32_t Width, int32_t Height);

protected:
  /// Composes the view on the control's canvas and draws the frame, unless SuppressPaint.
  void Paint() override;
  /// Stores the last click and starts what MouseAction (or an armed box) does.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Stores the last mouse position and follows a drag in progress.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  /// Ends a drag: the box, the zoom window, the selection, a stroke or a history push.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
};

}  // namespace vexa
