#pragma once
// The corruption corpus of the geographic database, built byte by byte
// (GeoDBBytes.h, no library code): one damaged case for every check made at
// opening and for every payload bound. test_geodb_corpus.cpp opens each case
// and checks the ruled result; fuzz/make_seeds.cpp writes them as seeds of
// the fuzz target geodb (fuzz/corpus/geodb/).

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GeoDBBytes.h"

namespace vexa::testing::geodb_bytes {

struct TCorpusCase {
  std::string Name;
  TRawDB DB;
  int32_t Entries = 0;          ///< NumEntries after opening
  bool PayloadRefused = false;  ///< entry 1's payload readers return false
  uint64_t StorageLimit = 0;    ///< 0: the default; else opening is refused under it
};

inline TRawSum CorpusTown(int32_t Id, const std::string& Name, float Lat, float Lon) {
  TRawSum R;
  R.ItemId = Id;
  R.Name = Name;
  R.LatLow = R.LatHigh = Lat;
  R.LongLow = R.LongHigh = Lon;
  R.ItemKind = 1;
  return R;
}

inline std::vector<TCorpusCase> GeoDBCorpus() {
  std::vector<TCorpusCase> Cases;
  // a sound database: a river with two points, a BLOB of 5 bytes, a town
  TRawSum River;
  River.ItemId = 1;
  River.Name = "river";
  River.ItemKind = 4;
  River.BlobOffset = 260;
  River.NumPoints = 2;
  River.LatLow = 1;
  River.LatHigh = 3;
  River.LongLow = 2;
  River.LongHigh = 4;
  TBytes Pts(16, 0);
  PutF32(Pts, 0, 1);
  PutF32(Pts, 4, 2);
  PutF32(Pts, 8, 3);
  PutF32(Pts, 12, 4);
  TRawSum Blob;
  Blob.ItemId = 2;
  Blob.Name = "blob.bin";
  Blob.ItemKind = 7;
  Blob.BlobOffset = 276;
  Blob.NumPoints = 5;  // its size
  Blob.LatLow = -1;
  Blob.LatHigh = 1;
  Blob.LongLow = -2;
  Blob.LongHigh = 2;
  const TBytes Meta = MetaRecord("kw", "caption", "/path/blob.bin", "descr", "comment");
  const TBytes BlobData = {10, 20, 30, 40, 50};
  const TRawSum Town = CorpusTown(3, "town", 47, 15);
  const TBytes Data = Concat({Header(3, 4, "corpus", 1), Pts, Meta, BlobData});
  auto Make = [&](const std::vector<TRawSum>& Sums, const TBytes& D = TBytes()) {
    return WithIndexes(Sums, D.empty() ? Data : D);
  };
  const std::vector<TRawSum> Sound = {River, Blob, Town};
  Cases.push_back({"sound", Make(Sound), 3, false, 0});
  Cases.push_back({"empty_files", TRawDB(), 0, false, 0});

  // summaries and header
  {
    TRawDB D = Make(Sound);
    D.Files[0].resize(D.Files[0].size() + 77, 0xAB);
    Cases.push_back({"summary_partial_record", D, 3, false, 0});
  }
  Cases.push_back({"data_short", Make(Sound, TBytes(100, 0x11)), 3, true, 0});
  Cases.push_back({"data_version_7", Make(Sound, Concat({Header(3, 7, "v7", 0), Pts, Meta, BlobData})), 3, false, 0});
  Cases.push_back({"highest_id_low", Make(Sound, Concat({Header(0, 4, "", 0), Pts, Meta, BlobData})), 3, false, 0});
  Cases.push_back(
      {"description_length_255", Make(Sound, Concat({Header(3, 4, "d", 0, 255), Pts, Meta, BlobData})), 3, false, 0});
  {
    TRawSum R = River, B = Blob, T = Town;
    R.NameLength = 255;
    T.ItemKind = 200;
    T.Closed = 9;
    B.NameLength = 60;
    Cases.push_back({"name_kind_closed_bytes", Make({R, B, T}), 3, false, 0});
  }
  {
    std::vector<TRawSum> Many;
    for (int32_t i = 1; i <= 40; ++i) Many.push_back(CorpusTown(i, "t", static_cast<float>(i), 0));
    Cases.push_back({"above_storage_limit", Make(Many), 0, false, 4000});
  }

  // indexes that disagree with the summaries
  auto Damaged = [&](const std::string& Name, int File, auto&& Damage) {
    TRawDB D = Make(Sound);
    Damage(D.Files[File]);
    Cases.push_back({Name, D, 3, false, 0});
  };
  Damaged("index_count_short", 2, [](TBytes& B) { B.resize(16); });
  Damaged("index_count_long", 3, [](TBytes& B) { AppendIx(B, 0, 0); });
  Damaged("index_partial_record", 4, [](TBytes& B) { B.push_back(1); });
  Damaged("index_position_out_of_range", 5, [](TBytes& B) { PutI32(B, 4, 3); });
  Damaged("index_position_negative", 6, [](TBytes& B) { PutI32(B, 12, std::numeric_limits<int32_t>::min()); });
  Damaged("index_position_repeated", 2, [](TBytes& B) { PutI32(B, 12, GetI32(B, 4)); });
  Damaged("index_key_bits", 3, [](TBytes& B) { Put32(B, 0, Get32(B, 0) ^ 1u); });
  Damaged("index_order", 4, [](TBytes& B) {
    const TBytes C = B;
    std::copy(C.begin(), C.begin() + 8, B.begin() + 16);
    std::copy(C.begin() + 16, C.begin() + 24, B.begin());
  });
  Damaged("index_empty", 6, [](TBytes& B) { B.clear(); });
  {
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    TRawSum A = CorpusTown(1, "a", NaN, 1), B = CorpusTown(2, "b", 2, NaN), C = CorpusTown(3, "c", -NaN, -3);
    Cases.push_back({"nan_keys", Make({A, B, C}), 3, false, 0});
    TRawDB D = Make({A, B, C});
    D.Files[3].clear();
    Cases.push_back({"nan_keys_rebuilt", D, 3, false, 0});
  }

  // payload bounds: entry 1 (a river, then a BLOB) with counts, offsets and
  // sizes that do not fit the data file
  auto Payload = [&](const std::string& Name, const TRawSum& First) {
    Cases.push_back({Name, Make({First, Town}), 2, true, 0});
  };
  auto RiverWith = [&](int32_t Offset, int32_t Count) {
    TRawSum R = River;
    R.BlobOffset = Offset;
    R.NumPoints = Count;
    return R;
  };
  auto BlobWith = [&](int32_t Offset, int32_t Size) {
    TRawSum B = Blob;
    B.BlobOffset = Offset;
    B.NumPoints = Size;
    return B;
  };
  const int32_t Max = std::numeric_limits<int32_t>::max();
  Payload("polygon_offset_negative", RiverWith(-5, 2));
  Payload("polygon_offset_in_header", RiverWith(100, 2));
  Payload("polygon_offset_past_end", RiverWith(5000, 2));
  Payload("polygon_count_negative", RiverWith(260, -1));
  Payload("polygon_count_past_end", RiverWith(260, 1000));
  Payload("polygon_count_max", RiverWith(260, Max));
  Payload("polygon_offset_and_count_max", RiverWith(Max, Max));
  Payload("blob_offset_negative", BlobWith(-1, 5));
  Payload("blob_offset_in_header", BlobWith(0, 5));
  Payload("blob_size_negative", BlobWith(276, -5));
  Payload("blob_size_past_end", BlobWith(276, 6));
  Payload("blob_meta_past_end", BlobWith(400, 0));
  Payload("blob_size_max", BlobWith(276, Max));
  Payload("blob_offset_and_size_max", BlobWith(Max, Max));
  return Cases;
}

}  // namespace vexa::testing::geodb_bytes
