#pragma once
// The seven files of a geographic database written byte by byte, without the
// library's codec: the tests build databases (sound and damaged) from these
// and decode what the component writes with them. The fuzz seed writer uses
// the same builders for the corruption corpus.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vexa::testing::geodb_bytes {

using TBytes = std::vector<uint8_t>;

inline void Put32(TBytes& B, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) B[At + static_cast<size_t>(i)] = static_cast<uint8_t>(V >> (8 * i));
}
inline void PutI32(TBytes& B, size_t At, int32_t V) { Put32(B, At, static_cast<uint32_t>(V)); }
inline void PutF32(TBytes& B, size_t At, float V) {
  uint32_t U;
  std::memcpy(&U, &V, 4);
  Put32(B, At, U);
}
inline void PutF64(TBytes& B, size_t At, double V) {
  uint64_t U;
  std::memcpy(&U, &V, 8);
  for (int i = 0; i < 8; ++i) B[At + static_cast<size_t>(i)] = static_cast<uint8_t>(U >> (8 * i));
}
inline uint32_t Get32(const TBytes& B, size_t At) {
  uint32_t V = 0;
  for (int i = 0; i < 4; ++i) V |= static_cast<uint32_t>(B[At + static_cast<size_t>(i)]) << (8 * i);
  return V;
}
inline int32_t GetI32(const TBytes& B, size_t At) { return static_cast<int32_t>(Get32(B, At)); }
inline float GetF32(const TBytes& B, size_t At) {
  const uint32_t U = Get32(B, At);
  float V;
  std::memcpy(&V, &U, 4);
  return V;
}
inline double GetF64(const TBytes& B, size_t At) {
  uint64_t U = 0;
  for (int i = 0; i < 8; ++i) U |= static_cast<uint64_t>(B[At + static_cast<size_t>(i)]) << (8 * i);
  double V;
  std::memcpy(&V, &U, 8);
  return V;
}

/// A summary record's fields as raw values.
struct TRawSum {
  int32_t ItemId = 0;
  std::string Name;
  uint8_t NameLength = 0xFF;  // 0xFF: the name's size
  float Altitude = 0;
  uint8_t ClassFlag = 0;
  int32_t Tag = 0;
  int32_t BlobOffset = -1;
  double Date = 0;
  int32_t StateFlag = 0;
  float LatLow = 0, LatHigh = 0, LongLow = 0, LongHigh = 0;
  uint8_t ItemKind = 1;
  int32_t NumPoints = 0;
  uint8_t Closed = 0;
};

/// 120 bytes at the documented offsets; name bytes after the text are blanks.
inline TBytes SumRecord(const TRawSum& R) {
  TBytes B(120, 0);
  PutI32(B, 0, R.ItemId);
  B[4] = R.NameLength == 0xFF ? static_cast<uint8_t>(R.Name.size()) : R.NameLength;
  for (size_t i = 0; i < 59; ++i) B[5 + i] = i < R.Name.size() ? static_cast<uint8_t>(R.Name[i]) : 0x20;
  PutF32(B, 64, R.Altitude);
  B[68] = R.ClassFlag;
  PutI32(B, 72, R.Tag);
  PutI32(B, 76, R.BlobOffset);
  PutF64(B, 80, R.Date);
  PutI32(B, 88, R.StateFlag);
  PutF32(B, 92, R.LatLow);
  PutF32(B, 96, R.LatHigh);
  PutF32(B, 100, R.LongLow);
  PutF32(B, 104, R.LongHigh);
  B[108] = R.ItemKind;
  PutI32(B, 112, R.NumPoints);
  B[116] = R.Closed;
  return B;
}

/// The 260-byte header.
inline TBytes Header(int32_t HighestID, int32_t Version, const std::string& Description, int32_t Revision,
                     uint8_t DescLength = 0xFF) {
  TBytes B(260, 0);
  PutI32(B, 0, HighestID);
  PutI32(B, 4, Version);
  B[8] = DescLength == 0xFF ? static_cast<uint8_t>(Description.size()) : DescLength;
  for (size_t i = 0; i < Description.size() && i < 63; ++i) B[9 + i] = static_cast<uint8_t>(Description[i]);
  PutI32(B, 72, Revision);
  return B;
}

/// A 1024-byte meta record with five length-prefixed strings.
inline TBytes MetaRecord(const std::string& Kwd, const std::string& Caption, const std::string& Path,
                         const std::string& Descr, const std::string& Comment) {
  TBytes B(1024, 0);
  auto Put = [&B](size_t At, const std::string& S) {
    B[At] = static_cast<uint8_t>(S.size());
    std::memcpy(B.data() + At + 1, S.data(), S.size());
  };
  Put(0, Kwd);
  Put(256, Caption);
  Put(384, Path);
  Put(512, Descr);
  Put(768, Comment);
  return B;
}

/// One 8-byte index record: a 32-bit key pattern and a position.
inline void AppendIx(TBytes& B, uint32_t KeyBits, int32_t Index) {
  const size_t At = B.size();
  B.resize(At + 8);
  Put32(B, At, KeyBits);
  PutI32(B, At + 4, Index);
}
inline uint32_t Bits(float F) {
  uint32_t U;
  std::memcpy(&U, &F, 4);
  return U;
}

/// The seven files in the order .vexagds, .vexagdd, .vexagi0 ... .vexagi4.
struct TRawDB {
  TBytes Files[7];
};

inline const char* const kExts[7] = {".vexagds", ".vexagdd", ".vexagi0", ".vexagi1",
                                     ".vexagi2", ".vexagi3", ".vexagi4"};

/// The database of the given summaries and data file with correct indexes
/// (each sorted by key, ties in entry order, NaN keys last).
inline TRawDB WithIndexes(const std::vector<TRawSum>& Sums, const TBytes& Data) {
  TRawDB DB;
  for (const TRawSum& R : Sums) {
    const TBytes Rec = SumRecord(R);
    DB.Files[0].insert(DB.Files[0].end(), Rec.begin(), Rec.end());
  }
  DB.Files[1] = Data;
  std::vector<int32_t> Order(Sums.size());
  for (size_t i = 0; i < Order.size(); ++i) Order[i] = static_cast<int32_t>(i);
  std::vector<int32_t> ById = Order;
  std::stable_sort(ById.begin(), ById.end(), [&](int32_t a, int32_t b) {
    return Sums[static_cast<size_t>(a)].ItemId < Sums[static_cast<size_t>(b)].ItemId;
  });
  for (int32_t p : ById) AppendIx(DB.Files[2], static_cast<uint32_t>(Sums[static_cast<size_t>(p)].ItemId), p);
  for (int w = 0; w < 4; ++w) {
    auto Key = [&](int32_t p) {
      const TRawSum& R = Sums[static_cast<size_t>(p)];
      return w == 0 ? R.LatLow : w == 1 ? R.LatHigh : w == 2 ? R.LongLow : R.LongHigh;
    };
    std::vector<int32_t> By = Order;
    std::stable_sort(By.begin(), By.end(), [&](int32_t a, int32_t b) {
      const float A = Key(a), B = Key(b);
      if (std::isnan(A) || std::isnan(B)) return !std::isnan(A) && std::isnan(B);
      return A < B;
    });
    for (int32_t p : By) AppendIx(DB.Files[3 + w], Bits(Key(p)), p);
  }
  return DB;
}

inline TBytes Concat(const std::vector<TBytes>& Parts) {
  TBytes Out;
  for (const TBytes& P : Parts) Out.insert(Out.end(), P.begin(), P.end());
  return Out;
}

inline void WriteFile(const std::string& Path, const TBytes& B) {
  std::ofstream F(Path, std::ios::binary | std::ios::trunc);
  F.write(reinterpret_cast<const char*>(B.data()), static_cast<std::streamsize>(B.size()));
}
inline TBytes ReadFile(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  return TBytes((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
}

inline void WriteDB(const std::string& Base, const TRawDB& DB) {
  for (int i = 0; i < 7; ++i) WriteFile(Base + kExts[i], DB.Files[i]);
}

/// The fuzz target's input form: the seven files, each as a 4-byte
/// little-endian length and its bytes.
inline TBytes Bundle(const TRawDB& DB) {
  TBytes Out;
  for (const TBytes& F : DB.Files) {
    const size_t At = Out.size();
    Out.resize(At + 4);
    Put32(Out, At, static_cast<uint32_t>(F.size()));
    Out.insert(Out.end(), F.begin(), F.end());
  }
  return Out;
}

}  // namespace vexa::testing::geodb_bytes
