#pragma once
// Byte codec of the geographic database's records: every field written and
// read one by one, little-endian, at its fixed offset (docs/FORMATS.md).
// Written bytes are deterministic: name and string bytes after the length
// are blanks (names) or zero (meta and header strings), padding is zero.
// Readers clamp length bytes to the field's capacity and map an unknown
// item kind to gitUndefined; they never read outside the record.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "geo/Vexa_geodb.h"

namespace vexa::geodb_detail {

inline constexpr int64_t kSumRecSize = 120;
inline constexpr int64_t kMetaSize = 1024;
inline constexpr int64_t kSysSize = 260;
inline constexpr int64_t kIxRecSize = 8;
inline constexpr int64_t kCoordSize = 8;
inline constexpr int32_t kDBVersion = 4;
/// Payloads are appended in blocks of this many bytes (progress per block).
inline constexpr int64_t kCopyBlock = 16384;

template <class T>
inline void PutLE(uint8_t* At, T Value) {
  uint8_t Bytes[sizeof(T)];
  std::memcpy(Bytes, &Value, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(Bytes, Bytes + sizeof(T));
  std::memcpy(At, Bytes, sizeof(T));
}

template <class T>
inline T GetLE(const uint8_t* At) {
  uint8_t Bytes[sizeof(T)];
  std::memcpy(Bytes, At, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(Bytes, Bytes + sizeof(T));
  T Value;
  std::memcpy(&Value, Bytes, sizeof(T));
  return Value;
}

/// A length-prefixed string of Capacity characters at At (Capacity + 1
/// bytes); the bytes after the text are Fill.
inline void PutShortString(uint8_t* At, const std::string& S, size_t Capacity, uint8_t Fill) {
  const size_t N = std::min(S.size(), Capacity);
  At[0] = static_cast<uint8_t>(N);
  std::memcpy(At + 1, S.data(), N);
  std::memset(At + 1 + N, Fill, Capacity - N);
}

inline std::string GetShortString(const uint8_t* At, size_t Capacity) {
  const size_t N = std::min<size_t>(At[0], Capacity);
  return std::string(reinterpret_cast<const char*>(At + 1), N);
}

inline void EncodeSumRec(const TgdbData& R, uint8_t* B) {
  std::memset(B, 0, kSumRecSize);
  PutLE<int32_t>(B + 0, R.ItemId);
  PutShortString(B + 4, R.Name, kGdbNameLength, 0x20);
  PutLE<float>(B + 64, R.Altitude);
  B[68] = R.ClassFlag;
  PutLE<int32_t>(B + 72, R.Tag);
  PutLE<int32_t>(B + 76, R.BlobOffset);
  PutLE<double>(B + 80, R.Date);
  PutLE<int32_t>(B + 88, R.StateFlag);
  PutLE<float>(B + 92, R.LatLow);
  PutLE<float>(B + 96, R.LatHigh);
  PutLE<float>(B + 100, R.LongLow);
  PutLE<float>(B + 104, R.LongHigh);
  B[108] = static_cast<uint8_t>(R.ItemKind);
  PutLE<int32_t>(B + 112, R.NumPoints);
  B[116] = R.Closed ? 1 : 0;
}

inline void DecodeSumRec(const uint8_t* B, TgdbData& R) {
  R.ItemId = GetLE<int32_t>(B + 0);
  R.Name = GetShortString(B + 4, kGdbNameLength);
  R.Altitude = GetLE<float>(B + 64);
  R.ClassFlag = B[68];
  R.Tag = GetLE<int32_t>(B + 72);
  R.BlobOffset = GetLE<int32_t>(B + 76);
  R.Date = GetLE<double>(B + 80);
  R.StateFlag = GetLE<int32_t>(B + 88);
  R.LatLow = GetLE<float>(B + 92);
  R.LatHigh = GetLE<float>(B + 96);
  R.LongLow = GetLE<float>(B + 100);
  R.LongHigh = GetLE<float>(B + 104);
  R.ItemKind = B[108] <= gitUndefined ? static_cast<TgdbItem>(B[108]) : gitUndefined;
  R.NumPoints = GetLE<int32_t>(B + 112);
  R.Closed = B[116] != 0;
}

inline void EncodeMetaInfo(const TMetaInfo& M, uint8_t* B) {
  std::memset(B, 0, kMetaSize);
  PutShortString(B + 0, M.Keywords, kMetaKeywordsLength, 0);
  PutShortString(B + 256, M.Caption, kMetaCaptionLength, 0);
  PutShortString(B + 384, M.FilePath, kMetaFilePathLength, 0);
  PutShortString(B + 512, M.Descriptor, kMetaDescriptorLength, 0);
  PutShortString(B + 768, M.Comment, kMetaCommentLength, 0);
}

inline void DecodeMetaInfo(const uint8_t* B, TMetaInfo& M) {
  M.Keywords = GetShortString(B + 0, kMetaKeywordsLength);
  M.Caption = GetShortString(B + 256, kMetaCaptionLength);
  M.FilePath = GetShortString(B + 384, kMetaFilePathLength);
  M.Descriptor = GetShortString(B + 512, kMetaDescriptorLength);
  M.Comment = GetShortString(B + 768, kMetaCommentLength);
}

inline void EncodeSystemData(const TgdbSystemData& S, uint8_t* B) {
  std::memset(B, 0, kSysSize);
  PutLE<int32_t>(B + 0, S.HighestID);
  PutLE<int32_t>(B + 4, S.DBVersion);
  PutShortString(B + 8, S.Description, 63, 0);
  PutLE<int32_t>(B + 72, S.Revision);
}

inline void DecodeSystemData(const uint8_t* B, TgdbSystemData& S) {
  S.HighestID = GetLE<int32_t>(B + 0);
  S.DBVersion = GetLE<int32_t>(B + 4);
  S.Description = GetShortString(B + 8, 63);
  S.Revision = GetLE<int32_t>(B + 72);
}

inline void EncodeIxLL(const TIxLLRec& R, uint8_t* B) {
  PutLE<float>(B, R.LLValue);
  PutLE<int32_t>(B + 4, R.index);
}
inline void DecodeIxLL(const uint8_t* B, TIxLLRec& R) {
  R.LLValue = GetLE<float>(B);
  R.index = GetLE<int32_t>(B + 4);
}
inline void EncodeIxItemID(const TIxItemIDRec& R, uint8_t* B) {
  PutLE<int32_t>(B, R.ItemID);
  PutLE<int32_t>(B + 4, R.index);
}
inline void DecodeIxItemID(const uint8_t* B, TIxItemIDRec& R) {
  R.ItemID = GetLE<int32_t>(B);
  R.index = GetLE<int32_t>(B + 4);
}
inline void EncodeCoords(const TSCoords& C, uint8_t* B) {
  PutLE<float>(B, C.Latit);
  PutLE<float>(B + 4, C.Longit);
}
inline void DecodeCoords(const uint8_t* B, TSCoords& C) {
  C.Latit = GetLE<float>(B);
  C.Longit = GetLE<float>(B + 4);
}

/// The order of index keys: numbers ascending (-0 equal to +0), NaN after
/// every number and equal to every NaN. A strict weak order, so sorting and
/// binary search stay well defined on hostile keys.
inline bool KeyLess(float A, float B) {
  const bool NanA = A != A, NanB = B != B;
  if (NanA || NanB) return !NanA && NanB;
  return A < B;
}

/// Test hook: called before each write step of the database with the step's
/// name ("header", "payload", "summary", "index", "shorten", "gc-swap",
/// "blob-target"); a hook that throws stands for a write failing there.
/// Null in normal use.
extern void (*WriteStepHook)(const char* Step);
inline void BeforeWrite(const char* Step) {
  if (WriteStepHook) WriteStepHook(Step);
}

/// True when [First, First + Count * ValueSize) lies within a file of
/// FileSize bytes, computed without overflow (all values from the file).
inline bool HoldsBytes(int64_t FileSize, int64_t First, int64_t Count, int64_t ValueSize) noexcept {
  if (First < 0 || Count < 0 || ValueSize <= 0 || FileSize < 0 || First > FileSize) return false;
  return Count <= (FileSize - First) / ValueSize;
}

}  // namespace vexa::geodb_detail
