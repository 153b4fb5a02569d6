#pragma once
/// @file
/// The geographic database of the unit Vexa_geodb: TGeoDB stores named
/// geographic items (borders, towns, cities, lakes, rivers, roads, routes)
/// and binary large objects with a bounding box in seven files that share
/// one base name, keeps the summaries and five sorted indexes in memory and
/// appends the payloads to a data file (docs/GEO.md, byte layouts in
/// docs/FORMATS.md). The unit also formats latitudes and longitudes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_export.h"

namespace vexa {

VEXA_DECLARE_EXCEPTION(EVexaGeoDBError, EVexaError);  ///< Vexa_geodb

/// A position as stored in polygons (8 bytes: latitude, longitude).
struct VEXA_API TSCoords {
  float Latit = 0;   ///< degrees, north positive
  float Longit = 0;  ///< degrees, east positive
};

/// A position with height (24 bytes).
struct VEXA_API TPositionData {
  double Latit = 0;   ///< degrees, north positive
  double Longit = 0;  ///< degrees, east positive
  double Height = 0;  ///< metres
};

/// A record of a latitude or longitude index: the key and the 0-based
/// position of the item in the summary list.
struct VEXA_API TIxLLRec {
  float LLValue = 0;  ///< the key: a bound of the item, degrees
  int32_t index = 0;  ///< 0-based position of the item in the summary list
};

/// A record of the item-number index.
struct VEXA_API TIxItemIDRec {
  int32_t ItemID = 0;  ///< the key: the item number
  int32_t index = 0;   ///< 0-based position of the item in the summary list
};

/// An item name: at most kGdbNameLength bytes (longer names are cut).
using TgdbName = std::string;
/// The largest byte count of an item name.
inline constexpr size_t kGdbNameLength = 59;

/// The kinds of items (one byte in the files).
enum TgdbItem : uint8_t { gitBorder, gitTown, gitCity, gitLake, gitRiver, gitRoad, gitRoute, gitBLOB, gitUndefined };

/// Display names of the item kinds, by ordinal.
extern VEXA_API const std::array<const char*, 9> GDB_ITEMNAMES;

/// The item summary (120 bytes in the summary file).
struct VEXA_API TgdbData {
  int32_t ItemId = 0;       ///< item number: handed out from HighestID, never reused
  TgdbName Name;            ///< at most kGdbNameLength bytes
  float Altitude = 0;       ///< metres
  uint8_t ClassFlag = 0;    ///< the caller's class of the item (0: none)
  int32_t Tag = 0;          ///< the caller's number
  int32_t BlobOffset = -1;  ///< payload offset in the data file, -1 for none
  double Date = 0;          ///< TDateTime
  int32_t StateFlag = 0;    ///< the caller's state bits
  float LatLow = 0;         ///< bounding box: southern latitude, degrees
  float LatHigh = 0;        ///< bounding box: northern latitude, degrees
  float LongLow = 0;        ///< bounding box: western longitude, degrees
  float LongHigh = 0;       ///< bounding box: eastern longitude, degrees
  TgdbItem ItemKind = gitUndefined;  ///< what the item is
  /// Number of polygon points; for a BLOB its size in bytes (see Size()).
  int32_t NumPoints = 0;
  bool Closed = false;  ///< the polygon is a closed line (a border, a city)

  /// The BLOB size: the same field as NumPoints.
  int32_t Size() const { return NumPoints; }
  /// Sets the BLOB size (NumPoints).
  void SetSize(int32_t Value) { NumPoints = Value; }
};

/// Names of the fields of TMetaInfo.
enum TMetaItem : uint8_t { miKwd, miCaption, miFilePath, miDescriptor, miComment };

/// The meta information stored in front of every BLOB (1024 bytes). The
/// strings hold at most 255, 127, 127, 255 and 255 bytes; longer ones are
/// cut when written.
struct VEXA_API TMetaInfo {
  std::string Keywords;    ///< at most 255 bytes
  std::string Caption;     ///< at most 127 bytes
  std::string FilePath;    ///< the file the BLOB came from, at most 127 bytes
  std::string Descriptor;  ///< at most 255 bytes
  std::string Comment;     ///< at most 255 bytes
};

/// The header of the data file (260 bytes).
struct VEXA_API TgdbSystemData {
  int32_t HighestID = 0;    ///< the last item number handed out
  int32_t DBVersion = 4;    ///< the file format's version (4; others are read as they are)
  std::string Description;  ///< at most 63 bytes in the file; the database stores at most 60
  int32_t Revision = 0;     ///< the caller's revision number of the content
};

/// A polygon of an item.
using TgdbPolygon = std::vector<TSCoords>;

/// The largest byte count of each stored string.
inline constexpr size_t kGdbDescriptionLength = 60;
inline constexpr size_t kMetaKeywordsLength = 255;    ///< TMetaInfo::Keywords
inline constexpr size_t kMetaCaptionLength = 127;     ///< TMetaInfo::Caption
inline constexpr size_t kMetaFilePathLength = 127;    ///< TMetaInfo::FilePath
inline constexpr size_t kMetaDescriptorLength = 255;  ///< TMetaInfo::Descriptor
inline constexpr size_t kMetaCommentLength = 255;     ///< TMetaInfo::Comment

/// The database component (docs/GEO.md).
class VEXA_API TGeoDB : public TComponent {
public:
  /// A component with no database open.
  explicit TGeoDB(TComponent* AOwner);
  /// Writes the indexes LazyWrite still holds; errors are dropped (the next
  /// opening rebuilds stale indexes).
  ~TGeoDB() override;

  TGeoDB(const TGeoDB&) = delete;
  TGeoDB& operator=(const TGeoDB&) = delete;

  // ------------------------------------------------------------ properties
  /// The base name of the open database, empty when none is open.
  const std::string& DBName() const { return FDBName; }
  /// The same as DBName().
  std::string GetGDBName() const { return FDBName; }
  /// Opens (creating missing files), switches or, with an empty name, closes
  /// the database. On failure the component stays as it was.
  void SetDBName(const std::string& Name);
  /// The same as SetDBName().
  void SetGDBName(const std::string& Name) { SetDBName(Name); }
  /// Whether a database is open.
  bool IsOpen() const { return FOpen; }

  /// Whether the five index files are written only when LazyWrite goes off,
  /// the database is closed or switched, and by the destructor (the summary
  /// and data files are always up to date).
  bool LazyWrite() const { return FLazyWrite; }
  /// Switching LazyWrite off writes the five index files.
  void SetLazyWrite(bool Value);

  /// The number of entries; they are numbered 1..NumEntries().
  int32_t NumEntries() const { return static_cast<int32_t>(FSumData.size()); }

  /// Progress of file operations (adds, replaces, polygon and BLOB reads,
  /// garbage collection): 0 first, each change of the percentage, 100 last.
  TOnPercentDoneEvent OnPercentDone;
  /// Whether OnPercentDone is called (true at first).
  bool PercDoneEnabled() const { return FOnPercDoneEnabled; }
  /// Switches the calls of OnPercentDone on or off.
  void SetPercDoneEnabled(bool Value) { FOnPercDoneEnabled = Value; }

  /// The description of the database held in the data file's header.
  std::string GetDescription() const { return FSystemData.Description; }
  /// Writes the description (cut to 60 bytes) into the header, then takes it.
  void SetDescription(const std::string& Text);
  /// The caller's revision number held in the header.
  int32_t GetRevision() const { return FSystemData.Revision; }
  /// Writes the revision number into the header, then takes it.
  void SetRevision(int32_t Value);
  /// The format version found in the header (4 for files this unit writes).
  int32_t GetDBVersion() const { return FSystemData.DBVersion; }
  /// The header of the data file as held in memory.
  const TgdbSystemData& SystemData() const { return FSystemData; }

  // ------------------------------------------------------------ adding
  // Each add returns the new entry number, -1 when no database is open.
  // Names are cut to 59 bytes. Polygon items take their bounds from the
  // points, not from the bound arguments.

  /// A border: a polygon, closed or not.
  int32_t AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, double Date,
                    int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int32_t UserTag);
  /// A city: its outline as a polygon.
  int32_t AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, double Date, int32_t StateFlag,
                  float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                  int32_t UserTag);
  /// A lake: its shore as a closed polygon.
  int32_t AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                  int32_t UserTag);
  /// A river: its course as an open polygon.
  int32_t AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                   int32_t UserTag);
  /// A road: an open polygon.
  int32_t AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                  int32_t UserTag);
  /// A route: an open polygon.
  int32_t AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                   int32_t UserTag);
  /// A town: one position, which becomes all four bounds; no payload.
  int32_t AddTown(const TgdbName& Name, double Date, int32_t StateFlag, TSCoords Location, float Altitude,
                  uint8_t ClassNumber, int32_t UserTag);
  /// A BLOB from the file FileName, named after the file; the stored
  /// FilePath is FileName cut to 127 bytes; Date becomes the file's age.
  int32_t AddBLOB(const std::string& FileName, double Date, int32_t StateFlag, float LatLow, float LatHigh,
                  float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag,
                  TMetaInfo MInfo);
  /// The same, named after FNameInDB without its path.
  int32_t AddBLOB(const std::string& FileName, const std::string& FNameInDB, double Date, int32_t StateFlag,
                  float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                  int32_t UserTag, TMetaInfo MInfo);
  /// The same with the stored FilePath := OrgFilePath; MInfo receives the
  /// stored meta information.
  int32_t AddBLOB(const std::string& FileName, const std::string& FNameInDB, const std::string& OrgFilePath,
                  double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                  float Altitude, uint8_t ClassNumber, int32_t UserTag, TMetaInfo& MInfo);
  /// A BLOB of SizeOfBLOBData bytes from memory.
  int32_t AddBLOB(const TgdbName& Name, double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                  float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag, const TMetaInfo& MInfo,
                  const void* PBLOBData, int32_t SizeOfBLOBData);
  /// A BLOB of the whole content of Data.
  int32_t AddBLOB(const TgdbName& Name, double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                  float LongHigh, float Altitude, uint8_t ClassNumber, int32_t UserTag, const TMetaInfo& MInfo,
                  TMemoryStream& Data);
  /// The general add. With FromFile the payload is read from the file named
  /// by MetaInfo.FilePath (uncut); returns the entry number or -1.
  int32_t AddData(const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed, TgdbItem ItemKind,
                  uint8_t ClassFlag, double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow,
                  float LongHigh, float Altitude, int32_t Tag, const TMetaInfo& MetaInfo, const void* PBLOBData,
                  int32_t SizeOfBLOBData, bool FromFile);

  // ------------------------------------------------------------ replacing and deleting
  // Each replace keeps the item number and returns DBEntry, or -1 when no
  // database is open or DBEntry is outside 1..NumEntries(). The old payload
  // stays in the data file until GarbageCollection().

  /// Replaces entry DBEntry by a border.
  int32_t ReplaceBorder(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                        double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float Altitude, uint8_t ClassNumber, int32_t UserTag);
  /// Replaces entry DBEntry by a city.
  int32_t ReplaceCity(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                      double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                      float Altitude, uint8_t ClassNumber, int32_t UserTag);
  /// Replaces entry DBEntry by a lake.
  int32_t ReplaceLake(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                      int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                      uint8_t ClassNumber, int32_t UserTag);
  /// Replaces entry DBEntry by a river.
  int32_t ReplaceRiver(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                       int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                       uint8_t ClassNumber, int32_t UserTag);
  /// Replaces entry DBEntry by a road.
  int32_t ReplaceRoad(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                      int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                      uint8_t ClassNumber, int32_t UserTag);
  /// Replaces entry DBEntry by a route.
  int32_t ReplaceRoute(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                       int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                       uint8_t ClassNumber, int32_t UserTag);
  /// Replaces entry DBEntry by a town.
  int32_t ReplaceTown(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, TSCoords Location,
                      float Altitude, uint8_t ClassNumber, int32_t UserTag);
  /// Replaces entry DBEntry by a BLOB from the file FileName (as AddBLOB).
  int32_t ReplaceBLOB(int32_t DBEntry, const std::string& FileName, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                      int32_t UserTag, TMetaInfo MInfo);
  /// Replaces entry DBEntry by a BLOB of SizeOfBLOBData bytes from memory.
  int32_t ReplaceBLOB(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                      int32_t UserTag, const TMetaInfo& MInfo, const void* PBLOBData, int32_t SizeOfBLOBData);
  /// Replaces entry DBEntry by a BLOB of the whole content of Data.
  int32_t ReplaceBLOB(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                      int32_t UserTag, const TMetaInfo& MInfo, TMemoryStream& Data);
  /// The general replace: DBEntry, or -1 when closed or out of range.
  int32_t ReplaceData(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                      TgdbItem ItemKind, uint8_t ClassFlag, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, int32_t Tag,
                      const TMetaInfo& MetaInfo, const void* PBLOBData, int32_t SizeOfBLOBData, bool FromFile);
  /// Removes entry DbEntry: the last entry takes its number. Nothing happens
  /// outside 1..NumEntries().
  void DeleteData(int32_t DbEntry);

  // ------------------------------------------------------------ reading
  // The getters clamp ix to the entries (1..NumEntries(), or positions
  // 1..NumEntries() of an index); on an empty database they give a cleared
  // record.

  /// The summary of entry ix.
  TgdbData GetSumdata(int32_t ix) const;
  /// Record ix of the index sorted by item number.
  TIxItemIDRec GetIxItemID(int32_t ix) const;
  /// Record ix of the index sorted by the southern bound.
  TIxLLRec GetIxLatLow(int32_t ix) const;
  /// Record ix of the index sorted by the northern bound.
  TIxLLRec GetIxLatHigh(int32_t ix) const;
  /// Record ix of the index sorted by the western bound.
  TIxLLRec GetIxLongLow(int32_t ix) const;
  /// Record ix of the index sorted by the eastern bound.
  TIxLLRec GetIxLongHigh(int32_t ix) const;

  // The payload readers check offset and size against the data file first;
  // when they do not fit, they return false and leave the caller's polygon,
  // buffer, stream, file and meta information untouched.

  /// The points of entry DBEntry (entries below 1 are taken as 1); false for
  /// a BLOB, an entry outside the database or a payload that does not fit.
  bool RetrievePolygon(int32_t DBEntry, TgdbPolygon& Polygon);
  /// Writes the BLOB of entry DBEntry into the file Filepath (a folder,
  /// Filepath empty or ending with '/', gets the item's name made safe as a
  /// file name) and reads its meta information; false when there is none.
  bool RetrieveBLOB(int32_t DBEntry, const std::string& Filepath, TMetaInfo& MetaInfo);
  /// Copies the BLOB of entry DBEntry into the buffer of SizeOfBLOBData
  /// bytes (EVexaGeoDBError when it is too small) and reads its meta
  /// information; false when there is none.
  bool RetrieveBLOB(int32_t DBEntry, TMetaInfo& MetaInfo, void* PBLOBData, int32_t SizeOfBLOBData);
  /// Puts the BLOB of entry DBEntry into BlobStream (sized to it) and reads
  /// its meta information; false when there is none.
  bool RetrieveBLOB(int32_t DBEntry, TMetaInfo& MetaInfo, TMemoryStream& BlobStream);

  /// The entry of the item number ItemID, 0 when there is none.
  int32_t SearchForItemID(int32_t ItemID) const;
  // The GetClosest...Ix give the first position (1-based) of an index whose
  // key is not less than the value: 1 for an empty index, NumEntries() + 1
  // past the end.

  /// The first position of the item-number index with a key >= ItemID.
  int32_t GetClosestItemIDIx(int32_t ItemID) const;
  /// The first position of the southern-bound index with a key >= Latit.
  int32_t GetClosestLatLowIx(float Latit) const;
  /// The first position of the northern-bound index with a key >= Latit.
  int32_t GetClosestLatHighIx(float Latit) const;
  /// The first position of the western-bound index with a key >= Longit.
  int32_t GetClosestLongLowIx(float Longit) const;
  /// The first position of the eastern-bound index with a key >= Longit.
  int32_t GetClosestLongHighIx(float Longit) const;

  /// The first entry from StartSearchAt on (at least 1) whose name equals
  /// Name ignoring ASCII case (both cut to 59 bytes), of kind ItemType
  /// unless that is gitUndefined and of class ClassNumber unless that is 0;
  /// 0 when there is none.
  int32_t SearchData(const TgdbName& Name, TgdbItem ItemType, int32_t StartSearchAt, uint8_t ClassNumber) const;
  /// The first entry named Name, of any kind and class; 0 when there is none.
  int32_t SearchData(const TgdbName& Name) const;
  /// Reads the meta information of the BLOB entry DBEntry; false for other
  /// entries or when it does not fit the data file.
  bool GetMetaInfo(int32_t DBEntry, TMetaInfo& MetaInfo);
  /// Overwrites the summary of entry DbEntry but keeps its item number,
  /// payload, kind, point count (or size) and a polygon's bounds; the bound
  /// indexes are sorted anew.
  void UpdateBasicData(int32_t DbEntry, const TgdbData& GdbData);
  /// Overwrites the meta information of the BLOB entry DBEntry in place;
  /// false for other entries or when it does not fit the data file.
  bool UpdateMetaInfo(int32_t DBEntry, const TMetaInfo& MetaInfo);
  /// Sorts the five indexes anew (ties in entry order); written unless LazyWrite.
  void RecalcIndexes();
  /// Copies the live payloads behind the header; returns the bytes reclaimed
  /// (-1 when no database is open).
  int64_t GarbageCollection();
  /// A text listing of the header, the summaries and the indexes.
  void ExportDataDebug(const std::string& FName);

  /// The five in-memory indexes (read only).
  const std::vector<TIxItemIDRec>& IxItemID() const {
    Settle();
    return FIx0ItemId;
  }
  const std::vector<TIxLLRec>& IxLL(int32_t Which) const;  ///< 1..4: LatLow, LatHigh, LongLow, LongHigh

private:
  struct TLoaded;
  void LoadAll(const std::string& Name, TLoaded& L);
  void SaveIndexes();
  void SaveIndex(int32_t Which);
  void Percent(int32_t Pct);
  /// Reports the percentage of Done out of Total when it passed Last.
  void ProgressOf(int64_t Done, int64_t Total, int32_t& Last);
  /// Reports 100 at the end of an operation unless ProgressOf already did.
  void ProgressEnd(int32_t& Last);
  [[noreturn]] void Fail(const std::string& Suffix) const;
  void WriteSystemData(const TgdbSystemData& Sys, const std::string& FailSuffix);
  /// Adds (DBEntry 0) or replaces an item; a BLOB's payload comes from the
  /// file SourceFile when it is given.
  int32_t StoreData(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                    TgdbItem ItemKind, uint8_t ClassFlag, double Date, int32_t StateFlag, float LatLow,
                    float LatHigh, float LongLow, float LongHigh, float Altitude, int32_t Tag,
                    const TMetaInfo& MetaInfo, const void* PBLOBData, int32_t SizeOfBLOBData,
                    const std::string* SourceFile);
  void InsertIntoIndexes(const TgdbData& Rec, int32_t Pos);
  /// With LazyWrite, adds only append to the indexes; Settle sorts the
  /// appended records in before any index is used, to exactly the order one
  /// sorted insertion after the other gives.
  void AppendToIndexes(const TgdbData& Rec, int32_t Pos);
  void Settle() const;
  void RemoveFromIndexes(int32_t Pos);
  bool ValidEntry(int32_t DBEntry) const { return FOpen && DBEntry >= 1 && DBEntry <= NumEntries(); }
  bool ReadBlobHead(int32_t DBEntry, TMetaInfo& MetaInfo, int64_t& Offset, int64_t& Size);

  std::string FDBName;
  std::string FNameGDS;
  std::string FNameGDD;
  std::array<std::string, 5> FNameIX;
  std::vector<TgdbData> FSumData;
  mutable std::vector<TIxItemIDRec> FIx0ItemId;
  mutable std::array<std::vector<TIxLLRec>, 4> FIxLL;  // LatLow, LatHigh, LongLow, LongHigh
  mutable size_t FPending = 0;                          // records appended unsorted at each index's end
  bool FOpen = false;
  bool FLazyWrite = false;
  bool FOnPercDoneEnabled = true;
  TgdbSystemData FSystemData;
};

/// (LatLow, LongLow) of an item.
VEXA_API TSCoords ExtractLocation(const TgdbData& GdbData);
/// Empties a summary: blank name, BlobOffset -1, numbers 0, kind gitUndefined,
/// open, Date the current date and time.
VEXA_API void ClearGdbData(TgdbData& GdbData);
/// Empties the five strings.
VEXA_API void ClearMetaInfo(TMetaInfo& MetaInfo);
/// The header of FName's data file, without opening the database. Raises
/// EFOpenError when the file is missing, EReadError when it is shorter than
/// 260 bytes.
VEXA_API TgdbSystemData ReadSystemInformation(const std::string& FName);
/// A latitude clamped to -90..90 as text, " N" or " S" appended.
VEXA_API std::string GeoLatitude(double Latit, TDegreeFormat Format, int32_t Decimals);
/// A longitude clamped to -180..180 as text, " E" or " W" appended.
VEXA_API std::string GeoLongitude(double Longit, TDegreeFormat Format, int32_t Decimals);

}  // namespace vexa
