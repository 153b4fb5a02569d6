// Data table fingerprints against zlib's CRC-32: the bytes are dealt to
// eight lanes by position (position mod 8) here, each lane's CRC comes from
// zlib, and the eight values are written as upper-case hex.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "datatable/Vexa_datatable.h"

namespace vexa {
namespace {

// Models the fingerprint for the tests: a byte fed at Position goes to lane Position % 8. Text
// gives one zlib CRC-32 per lane, in lane order 0 to 7, each as eight upper-case hex digits, so
// the result is always 64 characters.
class TLanes {
public:
  void Feed(uint8_t Byte, size_t Position) { FLane[Position % 8].push_back(static_cast<char>(Byte)); }
  void FeedText(const std::string& S) {
    // Positions start again at 1 for every string, so each text is dealt from lane 1 whatever was
    // fed before it. For example, "abc" puts a in lane 1, b in lane 2 and c in lane 3, and a ninth
    // byte would go to lane 1 again.
    for (size_t i = 0; i < S.size(); ++i) Feed(static_cast<uint8_t>(S[i]), i + 1);
  }
  std::string Text() const {
    std::string out;
    for (const auto& l : FLane) {
      // crc32 with Z_NULL gives zlib's start value, and a lane that got no bytes keeps it.
      uLong crc = crc32(0L, Z_NULL, 0);
      crc = crc32(crc, reinterpret_cast<const Bytef*>(l.data()), static_cast<uInt>(l.size()));
      char buf[16];
      // The %08lX format pads to eight digits, so eight lanes always give 8 × 8 = 64 characters,
      // as both tests check.
      std::snprintf(buf, sizeof buf, "%08lX", crc);
      out += buf;
    }
    return out;
  }

private:
  std::string FLane[8];
};

struct TColSpec {
  std::string Name;
  int32_t Attrib;
  TMScaleType Scale;
  std::vector<std::pair<int32_t, std::string>> IDs;
};

TEST(DataTableFingerprint, NamesAndAttributesAgainstZlib) {
  const std::string comment = "A comment of some length: 0123456789 \xC3\xA4";
  const std::vector<TColSpec> cols = {
      {"x", 0x1FF, stNominal, {{0, "a"}, {1, "bb"}, {150, "0123456789"}}},
      {"a rather long column name, 37 bytes.", -2, stRatio, {}},
      {"", 7, stOrdinal, {{3, "seven chr"}, {4, "z"}}},
      {"C-4", 256, stUnknown, {}},
      {"fifth", 123456, stInterval, {}},
      {"6", -129, stNominal, {{9, "n"}}},
      {"seventh column", 0, stOrdinal, {}},
      {"eighth", 8, stRatio, {}},
      {"ninth!", 9, stNominal, {{2, "nine"}}},
  };
  const std::vector<std::pair<std::string, int32_t>> rows = {
      {"r", 1}, {"", -1}, {"row three", 0x7FFFFFFF}, {"R-4", 4}, {"0123456789abcdefghij", 300},
  };
  TDataTable t(nullptr);
  t.Resize(static_cast<int32_t>(cols.size()), static_cast<int32_t>(rows.size()));
  t.SetComment(comment);
  for (int32_t c = 1; c <= t.NrOfColumns(); ++c) {
    const auto& k = cols[static_cast<size_t>(c - 1)];
    t.SetColName(c, k.Name);
    t.SetColAttrib(c, k.Attrib);
    t.SetMScaleType(c, k.Scale);
    for (const auto& [ord, id] : k.IDs) t.SetNominalID(c, ord, id);
  }
  for (int32_t r = 1; r <= t.NrOfRows(); ++r) {
    t.SetRowName(r, rows[static_cast<size_t>(r - 1)].first);
    t.SetRowAttrib(r, rows[static_cast<size_t>(r - 1)].second);
  }

  TLanes L;
  L.FeedText(comment);
  for (const auto& k : cols) L.FeedText(k.Name);
  // Only the low byte of each attribute is fed, at position column + 1. For example, 0x1FF feeds
  // 0xFF into lane 1, and -2 feeds 0xFE into lane 2.
  for (size_t c = 0; c < cols.size(); ++c) L.Feed(static_cast<uint8_t>(cols[c].Attrib & 0xFF), c + 1);
  for (const auto& r : rows) L.FeedText(r.first);
  for (size_t r = 0; r < rows.size(); ++r) L.Feed(static_cast<uint8_t>(rows[r].second & 0xFF), r + 1);
  for (size_t c = 0; c < cols.size(); ++c) L.Feed(static_cast<uint8_t>(cols[c].Scale), c + 1);
  // Every column contributes all 151 slots in ordinal order. Empty slots feed no bytes, and each
  // set identifier starts again at lane 1.
  for (const auto& k : cols) {
    std::vector<std::string> slots(151);
    for (const auto& [ord, id] : k.IDs) slots[static_cast<size_t>(ord)] = id;
    for (const auto& id : slots) L.FeedText(id);
  }
  // The feeding order above has to match the table's: comment, column names, column attribute
  // bytes, row names, row attribute bytes, scale types, then identifiers.
  const std::string crc = t.CRCofNamesAndAttributes();
  EXPECT_EQ(crc.size(), 64u);
  EXPECT_EQ(crc, L.Text());
}

TEST(DataTableFingerprint, OnlyTheLowByteOfAnAttributeCounts) {
  TDataTable a(nullptr), b(nullptr);
  a.SetColAttrib(1, 0x105);
  b.SetColAttrib(1, 0x7705);
  // 0x105 and 0x7705 share the low byte 0x05. -256 has low byte 0, the same as b's row attribute
  // of 0, so the two fingerprints must be equal.
  a.SetRowAttrib(1, -256);
  EXPECT_EQ(a.CRCofNamesAndAttributes(), b.CRCofNamesAndAttributes());
  // Low byte 1 against 0 has to change the fingerprint.
  b.SetRowAttrib(1, 1);
  EXPECT_NE(a.CRCofNamesAndAttributes(), b.CRCofNamesAndAttributes());
}

TEST(DataTableFingerprint, CellStatesAgainstZlib) {
  // The sizes cover fewer rows than the eight lanes, exactly eight rows, and many more (2 × 1001).
  for (auto [nc, nr] : {std::pair{1, 1}, {3, 7}, {2, 8}, {4, 13}, {3, 64}, {2, 1001}}) {
    TDataTable t(nullptr);
    t.Resize(nc, nr);
    TLanes L;
    for (int32_t c = 1; c <= nc; ++c) {
      for (int32_t r = 1; r <= nr; ++r) {
        const auto s = static_cast<uint8_t>((c * 37 + r * 11 + r * r) & 0xFF);
        t.SetCellState(c, r, s);
        // A state's lane depends only on its row, and the columns are fed one after another.
        L.Feed(s, static_cast<size_t>(r));
      }
    }
    EXPECT_EQ(t.CRCofCellStates(), L.Text()) << nc << " x " << nr;
  }
}

TEST(DataTableFingerprint, AnyStateChangeShows) {
  TDataTable t(nullptr);
  t.Resize(3, 9);
  const std::string zero = t.CRCofCellStates();
  EXPECT_EQ(zero.size(), 64u);
  for (int32_t c = 1; c <= 3; ++c) {
    for (int32_t r = 1; r <= 9; ++r) {
      t.SetCellState(c, r, 1);
      // Each single cell set to 1 must move the fingerprint away from the all-zero one.
      EXPECT_NE(t.CRCofCellStates(), zero) << c << " " << r;
      t.SetCellState(c, r, 0);
    }
  }
  // Setting every cell back to 0 gives the first fingerprint again.
  EXPECT_EQ(t.CRCofCellStates(), zero);
}

}  // namespace
}  // namespace vexa
