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

namespace vexa {

VEXA_DECLARE_EXCEPTION(EVexaGeoDBError, EVexaError);  ///< Vexa_geodb

/// A position as stored in polygons (8 bytes: latitude, longitude).
struct TSCoords {
  float Latit = 0;
  float Longit = 0;
};

/// A position with height (24 bytes).
struct TPositionData {
  double Latit = 0;
  double Longit = 0;
  double Height = 0;
};

/// A record of a latitude or longitude index: the key and the 0-based
/// position of the item in the summary list.
struct TIxLLRec {
  float LLValue = 0;
  int32_t index = 0;
};

/// A record of the item-number index.
struct TIxItemIDRec {
  int32_t ItemID = 0;
  int32_t index = 0;
};

/// An item name: at most kGdbNameLength bytes (longer names are cut).
using TgdbName = std::string;
inline constexpr size_t kGdbNameLength = 59;

/// The kinds of items (one byte in the files).
enum TgdbItem : uint8_t { gitBorder, gitTown, gitCity, gitLake, gitRiver, gitRoad, gitRoute, gitBLOB, gitUndefined };

/// Display names of the item kinds, by ordinal.
extern const std::array<const char*, 9> GDB_ITEMNAMES;

/// The item summary (120 bytes in the summary file).
struct TgdbData {
  int32_t ItemId = 0;
  TgdbName Name;
  float Altitude = 0;
  uint8_t ClassFlag = 0;
  int32_t Tag = 0;
  int32_t BlobOffset = -1;  ///< payload offset in the data file, -1 for none
  double Date = 0;          ///< TDateTime
  int32_t StateFlag = 0;
  float LatLow = 0;
  float LatHigh = 0;
  float LongLow = 0;
  float LongHigh = 0;
  TgdbItem ItemKind = gitUndefined;
  /// Number of polygon points; for a BLOB its size in bytes (see Size()).
  int32_t NumPoints = 0;
  bool Closed = false;

  /// The BLOB size: the same field as NumPoints.
  int32_t Size() const { return NumPoints; }
  void SetSize(int32_t Value) { NumPoints = Value; }
};

/// Names of the fields of TMetaInfo.
enum TMetaItem : uint8_t { miKwd, miCaption, miFilePath, miDescriptor, miComment };

/// The meta information stored in front of every BLOB (1024 bytes). The
/// strings hold at most 255, 127, 127, 255 and 255 bytes; longer ones are
/// cut when written.
struct TMetaInfo {
  std::string Keywords;
  std::string Caption;
  std::string FilePath;
  std::string Descriptor;
  std::string Comment;
};

/// The header of the data file (260 bytes).
struct TgdbSystemData {
  int32_t HighestID = 0;
  int32_t DBVersion = 4;
  std::string Description;  ///< at most 63 bytes in the file; the database stores at most 60
  int32_t Revision = 0;
};

/// A polygon of an item.
using TgdbPolygon = std::vector<TSCoords>;

/// The largest byte count of each stored string.
inline constexpr size_t kGdbDescriptionLength = 60;
inline constexpr size_t kMetaKeywordsLength = 255;
inline constexpr size_t kMetaCaptionLength = 127;
inline constexpr size_t kMetaFilePathLength = 127;
inline constexpr size_t kMetaDescriptorLength = 255;
inline constexpr size_t kMetaCommentLength = 255;

/// The database component (docs/GEO.md).
class TGeoDB : public TComponent {
public:
  explicit TGeoDB(TComponent* AOwner);
  /// Writes the indexes LazyWrite still holds; errors are dropped (the next
  /// opening rebuilds stale indexes).
  ~TGeoDB() override;

  TGeoDB(const TGeoDB&) = delete;
  TGeoDB& operator=(const TGeoDB&) = delete;

  // ------------------------------------------------------------ properties
  const std::string& DBName() const { return FDBName; }
  std::string GetGDBName() const { return FDBName; }
  /// Opens (creating missing files), switches or, with an empty name, closes
  /// the database. On failure the component stays as it was.
  void SetDBName(const std::string& Name);
  void SetGDBName(const std::string& Name) { SetDBName(Name); }
  bool IsOpen() const { return FOpen; }

  bool LazyWrite() const { return FLazyWrite; }
  /// Switching LazyWrite off writes the five index files.
  void SetLazyWrite(bool Value);

  int32_t NumEntries() const { return static_cast<int32_t>(FSumData.size()); }

  TOnPercentDoneEvent OnPercentDone;
  bool PercDoneEnabled() const { return FOnPercDoneEnabled; }
  void SetPercDoneEnabled(bool Value) { FOnPercDoneEnabled = Value; }

  std::string GetDescription() const { return FSystemData.Description; }
  void SetDescription(const std::string& Text);
  int32_t GetRevision() const { return FSystemData.Revision; }
  void SetRevision(int32_t Value);
  int32_t GetDBVersion() const { return FSystemData.DBVersion; }
  const TgdbSystemData& SystemData() const { return FSystemData; }

  // ------------------------------------------------------------ adding
  int32_t AddBorder(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, double Date,
                    int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                    uint8_t ClassNumber, int32_t UserTag);
  int32_t AddCity(const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine, double Date, int32_t StateFlag,
                  float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                  int32_t UserTag);
  int32_t AddLake(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                  int32_t UserTag);
  int32_t AddRiver(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                   int32_t UserTag);
  int32_t AddRoad(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                  float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                  int32_t UserTag);
  int32_t AddRoute(const TgdbName& Name, const TgdbPolygon& Polygon, double Date, int32_t StateFlag, float LatLow,
                   float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                   int32_t UserTag);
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
  int32_t ReplaceBorder(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                        double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                        float Altitude, uint8_t ClassNumber, int32_t UserTag);
  int32_t ReplaceCity(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool ClosedLine,
                      double Date, int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh,
                      float Altitude, uint8_t ClassNumber, int32_t UserTag);
  int32_t ReplaceLake(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                      int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                      uint8_t ClassNumber, int32_t UserTag);
  int32_t ReplaceRiver(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                       int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                       uint8_t ClassNumber, int32_t UserTag);
  int32_t ReplaceRoad(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                      int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                      uint8_t ClassNumber, int32_t UserTag);
  int32_t ReplaceRoute(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, double Date,
                       int32_t StateFlag, float LatLow, float LatHigh, float LongLow, float LongHigh, float Altitude,
                       uint8_t ClassNumber, int32_t UserTag);
  int32_t ReplaceTown(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, TSCoords Location,
                      float Altitude, uint8_t ClassNumber, int32_t UserTag);
  int32_t ReplaceBLOB(int32_t DBEntry, const std::string& FileName, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                      int32_t UserTag, TMetaInfo MInfo);
  int32_t ReplaceBLOB(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                      int32_t UserTag, const TMetaInfo& MInfo, const void* PBLOBData, int32_t SizeOfBLOBData);
  int32_t ReplaceBLOB(int32_t DBEntry, const TgdbName& Name, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, uint8_t ClassNumber,
                      int32_t UserTag, const TMetaInfo& MInfo, TMemoryStream& Data);
  /// The general replace: DBEntry, or -1 when closed or out of range.
  int32_t ReplaceData(int32_t DBEntry, const TgdbName& Name, const TgdbPolygon& Polygon, bool Closed,
                      TgdbItem ItemKind, uint8_t ClassFlag, double Date, int32_t StateFlag, float LatLow,
                      float LatHigh, float LongLow, float LongHigh, float Altitude, int32_t Tag,
                      const TMetaInfo& MetaInfo, const void* PBLOBData, int32_t SizeOfBLOBData, bool FromFile);
  void DeleteData(int32_t DbEntry);

  // ------------------------------------------------------------ reading
  TgdbData GetSumdata(int32_t ix) const;
  TIxItemIDRec GetIxItemID(int32_t ix) const;
  TIxLLRec GetIxLatLow(int32_t ix) const;
  TIxLLRec GetIxLatHigh(int32_t ix) const;
  TIxLLRec GetIxLongLow(int32_t ix) const;
  TIxLLRec GetIxLongHigh(int32_t ix) const;

  bool RetrievePolygon(int32_t DBEntry, TgdbPolygon& Polygon);
  bool RetrieveBLOB(int32_t DBEntry, const std::string& Filepath, TMetaInfo& MetaInfo);
  bool RetrieveBLOB(int32_t DBEntry, TMetaInfo& MetaInfo, void* PBLOBData, int32_t SizeOfBLOBData);
  bool RetrieveBLOB(int32_t DBEntry, TMetaInfo& MetaInfo, TMemoryStream& BlobStream);

  int32_t SearchForItemID(int32_t ItemID) const;
  int32_t GetClosestItemIDIx(int32_t ItemID) const;
  int32_t GetClosestLatLowIx(float Latit) const;
  int32_t GetClosestLatHighIx(float Latit) const;
  int32_t GetClosestLongLowIx(float Longit) const;
  int32_t GetClosestLongHighIx(float Longit) const;

  int32_t SearchData(const TgdbName& Name, TgdbItem ItemType, int32_t StartSearchAt, uint8_t ClassNumber) const;
  int32_t SearchData(const TgdbName& Name) const;
  bool GetMetaInfo(int32_t DBEntry, TMetaInfo& MetaInfo);
  void UpdateBasicData(int32_t DbEntry, const TgdbData& GdbData);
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
TSCoords ExtractLocation(const TgdbData& GdbData);
/// Empties a summary: blank name, BlobOffset -1, numbers 0, kind gitUndefined,
/// open, Date the current date and time.
void ClearGdbData(TgdbData& GdbData);
/// Empties the five strings.
void ClearMetaInfo(TMetaInfo& MetaInfo);
/// The header of FName's data file, without opening the database. Raises
/// EFOpenError when the file is missing, EReadError when it is shorter than
/// 260 bytes.
TgdbSystemData ReadSystemInformation(const std::string& FName);
/// A latitude clamped to -90..90 as text, " N" or " S" appended.
std::string GeoLatitude(double Latit, TDegreeFormat Format, int32_t Decimals);
/// A longitude clamped to -180..180 as text, " E" or " W" appended.
std::string GeoLongitude(double Longit, TDegreeFormat Format, int32_t Decimals);

}  // namespace vexa
