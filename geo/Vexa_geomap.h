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

#include "fundora/Vexa_vexabase.h"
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

private:
  TLandMarkList FLandMarks{*this, &OnLandMarkAction};

private:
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
};

}  // namespace vexa
