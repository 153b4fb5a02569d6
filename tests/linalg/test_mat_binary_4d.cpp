// Block files of the 4-D matrix: slot selection of the reader and the
// loaders, single layers, appending, the free layer readers, and damaged
// files that must leave the matrix (or array) as it was.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "BlockFileBytes.h"
#include "linalg/Vexa_mat4d.h"
#include "platform/Vexa_exceptions.h"
#include "support/TempDir.h"

namespace vexa {
namespace {

using testing::AllZero;
using testing::BlockFileBytes;
using testing::DoubleBitsOfValue;
using testing::DoubleFile;
using testing::Int32At;
using testing::IntFile;
using testing::TempDir;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

/// Value of cell (c, r, l, t) in the test files: its digits, so that every
/// value names its own position.
double Tag(int32_t c, int32_t r, int32_t l, int32_t t) { return 1000.0 * t + 100.0 * l + 10.0 * r + c; }

/// Values of a Cols × Rows × Layers × Slots file in file order, tagged.
std::vector<double> TaggedValues(int32_t Cols, int32_t Rows, int32_t Layers, int32_t Slots) {
  // File order nests slot outermost, then layer, then row, with the column fastest. This is the
  // order checked byte by byte in WrittenBytesDecodeByHand. For example, TaggedValues(2, 1, 1, 2)
  // gives 1, 2, 1001, 1002.
  std::vector<double> Values;
  for (int32_t t = 1; t <= Slots; ++t) {
    for (int32_t l = 1; l <= Layers; ++l) {
      for (int32_t r = 1; r <= Rows; ++r) {
        for (int32_t c = 1; c <= Cols; ++c) {
          Values.push_back(Tag(c, r, l, t));
        }
      }
    }
  }
  return Values;
}

// The file gets the DataID "tag" and format code 1, which is the code LoadBinary requires. Pad =
// false gives the unpadded form, which ends right after the last value. Tests that cut the final
// value with substr rely on that form.
std::string TaggedFile(const TempDir& Dir, const std::string& Name, int32_t Cols, int32_t Rows, int32_t Layers,
                       int32_t Slots, bool Pad = true) {
  return Dir.Write(Name, BlockFileBytes(DoubleFile(Cols, Rows, Layers, Slots,
                                                   TaggedValues(Cols, Rows, Layers, Slots), "tag", 1, Pad)));
}

/// All cells of m in storage order (column fastest).
std::vector<uint64_t> BitsOf(const TMat4D& m) {
  // Comparing bit patterns instead of doubles tells -0.0 from 0.0 and lets a NaN equal itself. Two
  // vectors of these can then be compared with ==.
  std::vector<uint64_t> Bits;
  for (const double v : m.Data()) {
    Bits.push_back(std::bit_cast<uint64_t>(v));
  }
  return Bits;
}

// Kinds keeps the callbacks in the order they fire, so "CR" means OnChange and then OnResize.
// Delivered gathers every value that OnReadElement hands out, with its four indexes.
struct Events {
  std::string Kinds;                  ///< C OnChange, R OnResize, P OnPercentDone
  std::vector<int32_t> Percents;
  std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, double>> Delivered;

  void Attach(TMat4D& m) {
    m.OnChange = [this](TObject*) { Kinds += 'C'; };
    m.OnResize = [this](TObject*) { Kinds += 'R'; };
    m.OnPercentDone = [this](TObject*, int32_t Percent) {
      Kinds += 'P';
      Percents.push_back(Percent);
    };
    // OnReadElement adds nothing to Kinds, so the Kinds checks only see changes, resizes and
    // progress reports.
    m.OnReadElement = [this](TObject*, int32_t ix, int32_t iy, int32_t il, int32_t it, double v) {
      Delivered.emplace_back(ix, iy, il, it, v);
    };
  }
};

/// A 2 × 2 × 2 × 3 matrix with every cell set to a distinct value.
void FillTagged(TMat4D& m, int32_t Cols = 2, int32_t Rows = 2, int32_t Layers = 2, int32_t Slots = 3) {
  // The resize comes first so that every SetElem index is in range. Each cell gets its Tag; for
  // example, cell (2, 1, 2, 3) holds 3000 + 200 + 10 + 2 = 3212.
  m.Resize(Cols, Rows, Layers, Slots);
  for (int32_t t = 1; t <= Slots; ++t) {
    for (int32_t l = 1; l <= Layers; ++l) {
      for (int32_t r = 1; r <= Rows; ++r) {
        for (int32_t c = 1; c <= Cols; ++c) {
          m.SetElem(c, r, l, t, Tag(c, r, l, t));
        }
      }
    }
  }
}

// ---------------------------------------------------------------- round trips and bytes

TEST(Mat4DBinary, RoundTripsSelectedSlotsExactly) {
  const TempDir Dir;
  TMat4D Source(nullptr);
  FillTagged(Source, 3, 2, 2, 4);
  // The first row of slot 1 gets -0.0, NaN and -infinity. The bit-for-bit comparison below then
  // shows these survive the save and load unchanged.
  Source.SetElem(1, 1, 1, 1, -0.0);
  Source.SetElem(2, 1, 1, 1, kNaN);
  Source.SetElem(3, 1, 1, 1, -kInf);
  Source.SetDataID("stack");
  struct Case {
    int32_t Start, End, First, Count;
  };
  // (0, 0) all; 2..3; 3..99 clipped to 3..4.
  for (const Case& c : std::vector<Case>{{0, 0, 1, 4}, {2, 3, 2, 2}, {3, 99, 3, 2}}) {
    SCOPED_TRACE(std::to_string(c.Start) + ".." + std::to_string(c.End));
    const std::string File = Dir.File("s.bin");
    // Each case reuses the same file name, so every save replaces the previous file.
    ASSERT_TRUE(Source.SaveBinary(File, c.Start, c.End));
    TMat4D Loaded(nullptr);
    Events e;
    e.Attach(Loaded);
    // The range (0, 0) loads every slot in the file. A load fires OnChange before OnResize.
    EXPECT_EQ(Loaded.LoadBinaryIntern(File, 0, 0), 0);
    EXPECT_EQ(e.Kinds, "CR");
    EXPECT_EQ(Loaded.NrOfTimeSlots(), c.Count);
    EXPECT_EQ(Loaded.DataID(), "stack");
    for (int32_t t = 1; t <= c.Count; ++t) {
      for (int32_t l = 1; l <= 2; ++l) {
        for (int32_t r = 1; r <= 2; ++r) {
          for (int32_t col = 1; col <= 3; ++col) {
            // Loaded slot t must equal source slot First + t - 1. For the clipped case 3..99,
            // loaded slot 2 is source slot 4.
            EXPECT_EQ(std::bit_cast<uint64_t>(Loaded.Elem(col, r, l, t)),
                      std::bit_cast<uint64_t>(Source.Elem(col, r, l, c.First + t - 1)));
          }
        }
      }
    }
  }
  EXPECT_FALSE(Source.SaveBinary(Dir.File("none.bin"), 5, 6));  // beyond the slots
  EXPECT_FALSE(Source.SaveBinary(Dir.File("none.bin"), 3, 2));  // reversed
  // Neither refused save created the file.
  EXPECT_FALSE(std::filesystem::exists(Dir.File("none.bin")));
}

TEST(Mat4DBinary, WrittenBytesDecodeByHand) {
  const TempDir Dir;
  TMat4D m(nullptr);
  FillTagged(m, 2, 2, 2, 1);
  const std::string File = Dir.File("m.bin");
  ASSERT_TRUE(m.SaveBinary(File, 0, 0));
  const std::string Bytes = TempDir::Read(File);
  // The file holds a 4096-byte header record and one 4096-byte data record. The 8 values take only
  // 64 of those data bytes.
  ASSERT_EQ(Bytes.size(), 8192u);
  // Header fields are read at fixed byte offsets, and the values start at offset 4096.
  EXPECT_EQ(Int32At(Bytes, 0), 2);
  EXPECT_EQ(Int32At(Bytes, 8), 2);
  EXPECT_EQ(Int32At(Bytes, 12), 1);
  EXPECT_EQ(Int32At(Bytes, 272), 1);
  // Everything after the checked header fields, up to the end of the header record, is zero.
  EXPECT_TRUE(AllZero(Bytes, 276, 4096));
  const std::vector<double> FileOrder = TaggedValues(2, 2, 2, 1);  // slot, layer, row, column fastest
  for (size_t k = 0; k < FileOrder.size(); ++k) {
    EXPECT_EQ(DoubleBitsOfValue(Bytes, k), std::bit_cast<uint64_t>(FileOrder[k])) << "value " << k;
  }
  // The padding after the last value is zero: here from 4096 + 64 = 4160 up to 8192.
  EXPECT_TRUE(AllZero(Bytes, 4096 + 8 * FileOrder.size(), Bytes.size()));
}

// ---------------------------------------------------------------- ReadBinary

TEST(Mat4DBinary, ReadBinaryDeliversTheSelectedSlots) {
  const TempDir Dir;
  // The file is unpadded, with 2 columns, 1 row, 1 layer and 4 slots, so each slot holds 2 values.
  const std::string File = TaggedFile(Dir, "r.bin", 2, 1, 1, 4, false);
  struct Case {
    int32_t Start, End, Result;
    std::vector<int32_t> FileSlots;  ///< delivered, in order, as it = 1, 2, ...
  };
  // Unlike the loaders, ReadBinary returns 0 and delivers nothing for a reversed pair (3, 2). A
  // start of 0 or below reads every slot, whatever the end is; only a start past the last slot
  // gives -1.
  const std::vector<Case> Cases{
      {3, 10, 0, {3, 4}}, {5, 6, -1, {}},     {0, 0, 0, {1, 2, 3, 4}}, {-1, 3, 0, {1, 2, 3, 4}},
      {2, 2, 0, {2}},     {3, 2, 0, {}},      {4, 4, 0, {4}},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(std::to_string(c.Start) + ".." + std::to_string(c.End));
    TMat4D m(nullptr);
    Events e;
    e.Attach(m);
    EXPECT_EQ(m.ReadBinary(File, c.Start, c.End), c.Result);
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, double>> Expected;
    for (size_t k = 0; k < c.FileSlots.size(); ++k) {
      for (int32_t col = 1; col <= 2; ++col) {
        // The delivered slot index counts from 1 within the selection. Its value, however, comes
        // from file slot FileSlots[k].
        Expected.emplace_back(col, 1, 1, static_cast<int32_t>(k) + 1, Tag(col, 1, 1, c.FileSlots[k]));
      }
    }
    EXPECT_EQ(e.Delivered, Expected);
    // Fewer than 100 values: a report after every value, ending at 100 %.
    EXPECT_EQ(e.Percents.size(), Expected.size());
    if (!Expected.empty()) {
      EXPECT_EQ(e.Percents.back(), 100);
    }
    EXPECT_EQ(e.Kinds.find_first_not_of('P'), std::string::npos);  // the matrix is not changed
  }
}

TEST(Mat4DBinary, ReadBinaryReportsEveryHundredthValue) {
  const TempDir Dir;
  // There are 25 × 10 = 250 values, so a report follows every second value: 125 reports in all.
  const std::string File = TaggedFile(Dir, "p.bin", 25, 10, 1, 1);  // 250 values: step 2
  TMat4D m(nullptr);
  Events e;
  e.Attach(m);
  EXPECT_EQ(m.ReadBinary(File, 0, 0), 0);
  ASSERT_EQ(e.Percents.size(), 125u);
  // The percent is not truncated, since 0.8 % is reported as 1.
  EXPECT_EQ(e.Percents[0], 1);   // 2 of 250 = 0.8 %
  EXPECT_EQ(e.Percents[1], 2);   // 4 of 250 = 1.6 %
  EXPECT_EQ(e.Percents.back(), 100);
}

TEST(Mat4DBinary, ReadBinaryOfOddFiles) {
  const TempDir Dir;
  // A 2-D file has no time slots: nothing to read, and slot 1 is beyond it.
  const std::string Flat = Dir.Write("flat.bin", BlockFileBytes(DoubleFile(3, 2, 0, 0, {1, 2, 3, 4, 5, 6})));
  TMat4D m(nullptr);
  Events e;
  e.Attach(m);
  // The range (0, 0) of an empty slot range returns 0 and delivers nothing, while slot 1 is
  // refused with -1.
  EXPECT_EQ(m.ReadBinary(Flat, 0, 0), 0);
  EXPECT_EQ(m.ReadBinary(Flat, 1, 1), -1);
  EXPECT_TRUE(e.Kinds.empty());
  EXPECT_TRUE(e.Delivered.empty());

  const std::string Good = BlockFileBytes(DoubleFile(2, 1, 1, 2, {1, 2, 3, 4}, "", 1, false));
  const std::vector<std::pair<const char*, std::string>> Raising{
      {"negative columns", BlockFileBytes(DoubleFile(-2, 1, 1, 2, {1, 2, 3, 4}))},
      {"negative slots", BlockFileBytes(DoubleFile(2, 1, 1, -2, {1, 2, 3, 4}))},
      {"last value cut", Good.substr(0, Good.size() - 1)},
      {"header cut", Good.substr(0, 100)},
      {"huge sizes", BlockFileBytes(DoubleFile(2147483647, 2147483647, 2147483647, 2, {1}))},
  };
  // These files throw EInOutError instead of returning a code. Delivered stays empty, so the
  // damage is found before the first value is handed out, even when only the last value is cut.
  for (const auto& [What, Bytes] : Raising) {
    SCOPED_TRACE(What);
    EXPECT_THROW(m.ReadBinary(Dir.Write("bad.bin", Bytes), 0, 0), EInOutError);
    EXPECT_TRUE(e.Delivered.empty());
  }
  EXPECT_THROW(m.ReadBinary(Dir.File("missing.bin"), 0, 0), EInOutError);
  // The format code is not examined: an integer file is read as doubles.
  EXPECT_EQ(m.ReadBinary(Dir.Write("fmt.bin", BlockFileBytes(DoubleFile(2, 1, 1, 1, {7, 8}, "", 2))), 0, 0), 0);
  EXPECT_EQ(e.Delivered.size(), 2u);
}

// ---------------------------------------------------------------- ReadLayer

TEST(Mat4DBinary, ReadLayerCodesAndCommit) {
  const TempDir Dir;
  // Each slot of this file holds 2 × 2 × 2 = 8 values.
  const std::string Good = TaggedFile(Dir, "good.bin", 2, 2, 2, 3);
  const std::string OtherRows = TaggedFile(Dir, "rows.bin", 2, 3, 2, 3);
  // Short keeps 20 values: slots 1 and 2 in full, plus half of slot 3. Layer 1 of slot 1 lies
  // wholly inside it, yet it is still refused with -4, so ReadLayer checks the length of the whole
  // file.
  const std::string Short = Dir.Write("short.bin", TempDir::Read(Good).substr(0, 4096 + 8 * 20));
  struct Case {
    const char* What;
    std::string File;
    int32_t Layer, TSlot, Code;
  };
  // The matrix has 2 × 2 × 2 × 2: slot 3 exists in the file but not in the matrix.
  const std::vector<Case> Cases{
      {"slot beyond the file", Good, 1, 4, -1},
      {"slot beyond the matrix", Good, 1, 3, -1},
      {"slot 0", Good, 1, 0, -1},
      {"layer 0", Good, 0, 1, -2},
      {"layer and slot bad: layer wins", Good, 3, 9, -2},
      {"rows differ", OtherRows, 1, 1, -3},
      {"rows differ and layer bad: rows win", OtherRows, 5, 1, -3},
      {"file ends early", Short, 1, 1, -4},
      {"file ends early and slot bad", Short, 1, 9, -4},
      {"missing file", Dir.File("missing.bin"), 1, 1, -4},
      {"integer format", Dir.Write("int.bin", BlockFileBytes(DoubleFile(2, 2, 1, 1, {1, 2, 3, 4}, "", 2))), 1, 1,
       -4},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    TMat4D m(nullptr);
    m.Resize(2, 2, 2, 2);
    m.Fill(-5.0);
    Events e;
    e.Attach(m);
    // A refused read must leave every cell as it was and fire no event at all.
    const auto Before = BitsOf(m);
    EXPECT_EQ(m.ReadLayer(c.File, c.Layer, c.TSlot), c.Code);
    EXPECT_EQ(BitsOf(m), Before);
    EXPECT_EQ(e.Kinds, "");
  }
  TMat4D m(nullptr);
  m.Resize(2, 2, 2, 2);
  m.Fill(-5.0);
  Events e;
  e.Attach(m);
  EXPECT_EQ(m.ReadLayer(Good, 2, 2), 0);
  // The read replaces layer 2 of slot 2 in place. The matrix keeps its size, so no OnResize fires.
  EXPECT_EQ(e.Kinds, "PPPPC");  // 4 values, then OnChange
  for (int32_t r = 1; r <= 2; ++r) {
    for (int32_t c = 1; c <= 2; ++c) {
      EXPECT_EQ(m.Elem(c, r, 2, 2), Tag(c, r, 2, 2));
      EXPECT_EQ(m.Elem(c, r, 1, 2), -5.0);  // other layers untouched
      EXPECT_EQ(m.Elem(c, r, 2, 1), -5.0);
    }
  }
}

// ---------------------------------------------------------------- loaders

TEST(Mat4DBinary, LoadersRefuseHostileFiles) {
  const TempDir Dir;
  // This is a complete unpadded file with 2 columns, 1 row, 1 layer and 4 slots.
  const std::string Good = BlockFileBytes(DoubleFile(2, 1, 1, 4, TaggedValues(2, 1, 1, 4), "", 1, false));
  struct Case {
    const char* What;
    std::string Bytes;
    int32_t Start, End, Code;
  };
  // Codes: -1 for a slot selection outside the file, and -2 for a header that is not 4-D, has a
  // format code other than 1, has a size of 0 or below, or has sizes whose product overflows. -3
  // is for a file shorter than its header promises, and -4 is for a file that cannot be opened.
  // The 65536 × 65536 header promises 2^32 values, 32 GiB, which the file lacks.
  const std::vector<Case> Cases{
      {"start beyond the slots", Good, 5, 9, -1},
      {"reversed pair", Good, 3, 2, -1},
      {"2-D header", BlockFileBytes(DoubleFile(2, 1, 0, 0, {1, 2})), 0, 0, -2},
      {"3-D header", BlockFileBytes(DoubleFile(2, 1, 1, 0, {1, 2})), 0, 0, -2},
      {"integer format", BlockFileBytes(DoubleFile(2, 1, 1, 1, {1, 2}, "", 2)), 0, 0, -2},
      {"zero columns", BlockFileBytes(DoubleFile(0, 1, 1, 1, {})), 0, 0, -2},
      {"negative layers", BlockFileBytes(DoubleFile(2, 1, -1, 1, {1, 2})), 0, 0, -2},
      {"sizes overflowing 64 bits", BlockFileBytes(DoubleFile(2147483647, 2147483647, 2147483647, 4, {1})), 0,
       0, -2},
      {"huge sizes", BlockFileBytes(DoubleFile(65536, 65536, 1, 1, {1})), 0, 0, -3},
      {"last value cut", Good.substr(0, Good.size() - 1), 1, 1, -3},
      {"header cut", Good.substr(0, 4000), 0, 0, -3},
      {"empty", "", 0, 0, -3},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    TMat4D m(nullptr);
    FillTagged(m);
    m.SetDataID("kept");
    Events e;
    e.Attach(m);
    // A refused load keeps the cells, all 3 slots, the DataID, and the silence of the events.
    const auto Before = BitsOf(m);
    EXPECT_EQ(m.LoadBinary(Dir.Write("h.bin", c.Bytes), c.Start, c.End), c.Code);
    EXPECT_EQ(BitsOf(m), Before);
    EXPECT_EQ(m.NrOfTimeSlots(), 3);
    EXPECT_EQ(m.DataID(), "kept");
    EXPECT_EQ(e.Kinds, "");
  }
  TMat4D m(nullptr);
  EXPECT_EQ(m.LoadBinary(Dir.File("missing.bin"), 0, 0), -4);
  // A folder cannot be opened as a file, so it gives -4 like a missing file.
  EXPECT_EQ(m.LoadBinary(Dir.Path().string(), 0, 0), -4);
}

TEST(Mat4DBinary, LoadersSelectSlotsAndFormatCheck) {
  const TempDir Dir;
  const std::string File = TaggedFile(Dir, "t.bin", 2, 1, 1, 4, false);  // a complete unpadded file
  TMat4D m(nullptr);
  Events e;
  e.Attach(m);
  // The end 10 is clipped to the last slot, 4, so slots 3 and 4 become slots 1 and 2 of the
  // matrix.
  EXPECT_EQ(m.LoadBinary(File, 3, 10), 0);
  EXPECT_EQ(m.NrOfTimeSlots(), 2);
  EXPECT_EQ(m.Elem(2, 1, 1, 1), Tag(2, 1, 1, 3));
  EXPECT_EQ(m.Elem(1, 1, 1, 2), Tag(1, 1, 1, 4));
  // Progress is reported while reading. The matrix is changed only after the whole read, with
  // OnChange before OnResize.
  EXPECT_EQ(e.Kinds, "PPPPCR");  // 4 values: a report each, then the commit

  // A file whose format code is not 1 loads only without the check.
  const std::string Odd = Dir.Write("odd.bin", BlockFileBytes(DoubleFile(2, 1, 1, 1, {1.5, -2.5}, "x", 7)));
  EXPECT_EQ(m.LoadBinary(Odd, 0, 0), -2);
  // The load without the check also takes the DataID from the file.
  EXPECT_EQ(m.LoadBinaryNoFmtCheck(Odd, 0, 0), 0);
  EXPECT_EQ(m.Elem(1, 1, 1, 1), 1.5);
  EXPECT_EQ(m.Elem(2, 1, 1, 1), -2.5);
  EXPECT_EQ(m.DataID(), "x");
}

// ---------------------------------------------------------------- appending

TEST(Mat4DBinary, AppendGrowsACompleteFile) {
  const TempDir Dir;
  TMat4D Source(nullptr);
  // A slot here holds 12 values, 96 bytes, so a 4096-byte record is not filled at a slot boundary.
  FillTagged(Source, 3, 2, 2, 5);  // 12 values per slot: slots end inside records
  const std::string File = Dir.File("a.bin");
  // The first append creates the file, and the later ones add slots to its end. The end 99 is
  // clipped to slot 5.
  EXPECT_EQ(Source.AppendToBinaryFile(File, 1, 2), 0);  // creates the file
  EXPECT_EQ(Source.AppendToBinaryFile(File, 3, 3), 0);
  EXPECT_EQ(Source.AppendToBinaryFile(File, 4, 99), 0);
  // After three appends the file still consists of whole 4096-byte records.
  EXPECT_EQ(std::filesystem::file_size(File) % 4096, 0u);

  TMat4D Loaded(nullptr);
  ASSERT_EQ(Loaded.LoadBinary(File, 0, 0), 0);
  EXPECT_EQ(Loaded.NrOfTimeSlots(), 5);
  // The 1 + 1 + 3 appended slots reload as exactly the source's 5 slots.
  EXPECT_EQ(BitsOf(Loaded), BitsOf(Source));
  EXPECT_EQ(Source.AppendToBinaryFile(File, 6, 6), -1);  // beyond the matrix's slots
}

TEST(Mat4DBinary, AppendRefusesMismatchingFiles) {
  const TempDir Dir;
  TMat4D Source(nullptr);
  FillTagged(Source);  // 2 × 2 × 2 × 3
  // This is a complete unpadded file of one 2 × 2 × 2 slot, so cutting 8 bytes removes exactly one
  // value.
  const std::string Complete = BlockFileBytes(DoubleFile(2, 2, 2, 1, TaggedValues(2, 2, 2, 1), "", 1, false));
  struct Case {
    const char* What;
    std::string Bytes;
    int32_t Code;
  };
  // -2 covers a header that does not match the matrix's columns, rows, layers or format. It also
  // covers a file whose slot count is already 2147483647, the int32 maximum. -3 covers a file
  // shorter than its header promises.
  const std::vector<Case> Cases{
      {"other rows", BlockFileBytes(DoubleFile(2, 3, 2, 1, TaggedValues(2, 3, 2, 1))), -2},
      {"other layers", BlockFileBytes(DoubleFile(2, 2, 1, 1, TaggedValues(2, 2, 1, 1))), -2},
      {"2-D file", BlockFileBytes(DoubleFile(2, 2, 0, 0, {1, 2, 3, 4})), -2},
      {"integer format", BlockFileBytes(DoubleFile(2, 2, 2, 1, TaggedValues(2, 2, 2, 1), "", 2)), -2},
      {"slot count at its limit", BlockFileBytes(DoubleFile(2, 2, 2, 2147483647, {})), -2},
      {"values missing", Complete.substr(0, Complete.size() - 8), -3},
      {"header cut", Complete.substr(0, 10), -3},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    const std::string File = Dir.Write("m.bin", c.Bytes);
    EXPECT_EQ(Source.AppendToBinaryFile(File, 1, 1), c.Code);
    // A refused append leaves the file byte for byte as it was.
    EXPECT_EQ(TempDir::Read(File), c.Bytes);  // the file is untouched
  }
  EXPECT_EQ(Source.AppendToBinaryFile(Dir.Path().string(), 1, 1), -4);  // a folder
}

// ---------------------------------------------------------------- free layer readers

TEST(Mat4DBinary, Read4DLayerCodesAndValues) {
  const TempDir Dir;
  const std::string Good = TaggedFile(Dir, "g.bin", 3, 2, 2, 2);
  // Short keeps the header record and a single value.
  const std::string Short = Dir.Write("s.bin", TempDir::Read(Good).substr(0, 4096 + 8));
  const TDouble2DArray Kept{{42.0}};
  struct Case {
    const char* What;
    std::string File;
    int32_t Layer, TSlot, Code;
  };
  // File problems are reported first.
  const std::vector<Case> Cases{
      {"slot beyond", Good, 1, 3, -1},  {"layer beyond", Good, 3, 1, -2},     {"both bad", Good, 0, 0, -1},
      {"file ends early", Short, 9, 9, -3}, {"missing", Dir.File("no.bin"), 1, 1, -3},
      {"many columns, no rows", Dir.Write("w.bin", BlockFileBytes(DoubleFile(2147483647, 0, 1, 1, {}))), 1, 1,
       -3},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    TDouble2DArray Layer = Kept;
    EXPECT_EQ(Read4DLayer(c.File, c.Layer, c.TSlot, Layer), c.Code);
    // On any refusal the output array keeps its old content.
    EXPECT_EQ(Layer, Kept);
  }
  // No columns promise no values, however many rows: an empty layer, and
  // nothing of the rows' size is built (a column of 2^31 - 1 doubles would
  // be 16 GiB).
  for (const int32_t Rows : {1, 16777216, 2147483647}) {
    SCOPED_TRACE(Rows);
    TDouble2DArray Layer = Kept;
    EXPECT_EQ(Read4DLayer(Dir.Write("tall.bin", BlockFileBytes(DoubleFile(0, Rows, 1, 1, {}))), 1, 1, Layer), 0);
    EXPECT_TRUE(Layer.empty());
  }
  TDouble2DArray Layer = Kept;
  EXPECT_EQ(Read4DLayer(Good, 2, 2, Layer), 0);
  // The array is indexed [column][row]: 3 columns of 2 rows each.
  EXPECT_EQ(Layer, (TDouble2DArray{{Tag(1, 1, 2, 2), Tag(1, 2, 2, 2)},
                                   {Tag(2, 1, 2, 2), Tag(2, 2, 2, 2)},
                                   {Tag(3, 1, 2, 2), Tag(3, 2, 2, 2)}}));
}

TEST(Mat4DBinary, Read4DLayerAndAccumulateCodesAndSums) {
  const TempDir Dir;
  // The file has 2 columns, 1 row, 2 layers and 2 slots, so a layer is 2 columns of one value
  // each.
  const std::string Good = TaggedFile(Dir, "g.bin", 2, 1, 2, 2);
  const std::string Short = Dir.Write("s.bin", TempDir::Read(Good).substr(0, 4096 + 8));
  const TDouble2DArray Start{{0.5}, {-1.0}};
  struct Case {
    const char* What;
    std::string File;
    int32_t Layer, TSlot;
    TDouble2DArray Layer2D;
    int32_t Code;
  };
  // The checks run in a different order from Read4DLayer: -1 for the layer, then -2 for the slot,
  // then -3 for a shape other than columns × rows of the file, then -4 for the file. So (0, 0)
  // gives -1 here for the layer.
  const std::vector<Case> Cases{
      {"layer beyond", Good, 3, 1, Start, -1},
      {"slot beyond", Good, 1, 3, Start, -2},
      {"both bad", Good, 0, 0, Start, -1},
      {"wrong shape", Good, 1, 1, {{0.5, 1.0}, {-1.0, 2.0}}, -3},
      {"jagged", Good, 1, 1, {{0.5}, {}}, -3},
      {"file ends early", Short, 1, 1, Start, -4},
      {"missing", Dir.File("no.bin"), 1, 1, Start, -4},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    TDouble2DArray Layer = c.Layer2D;
    EXPECT_EQ(Read4DLayerAndAccumulate(c.File, c.Layer, c.TSlot, Layer), c.Code);
    // A refused call leaves every sum unchanged.
    EXPECT_EQ(Layer, c.Layer2D);
  }
  // No columns: nothing to add, however many rows the header declares.
  TDouble2DArray Empty;
  EXPECT_EQ(Read4DLayerAndAccumulate(Dir.Write("tall.bin", BlockFileBytes(DoubleFile(0, 2147483647, 1, 1, {}))), 1,
                                     1, Empty),
            0);
  EXPECT_TRUE(Empty.empty());
  TDouble2DArray Layer = Start;
  EXPECT_EQ(Read4DLayerAndAccumulate(Good, 2, 1, Layer), 0);
  // Each cell gets the file value added to it. Here 0.5 + 1211 = 1211.5, and -1.0 + 1212 = 1211.
  EXPECT_EQ(Layer, (TDouble2DArray{{0.5 + Tag(1, 1, 2, 1)}, {-1.0 + Tag(2, 1, 2, 1)}}));
}

}  // namespace
}  // namespace vexa
