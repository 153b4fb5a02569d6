// The learner's binary model file: exact round trips (texts with line
// breaks, identifiers of every ordinal, non-finite values, states), the old
// version's identifier numbering, and hostile files (other signatures,
// truncation, forged counts and ordinals) leaving the learner unchanged.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "datatable/Vexa_datatable.h"
#include "fundora/Vexa_streams.h"
#include "learning/Vexa_membl.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

using namespace vexa;
using vexa::testing::TempDir;

namespace {

/// Everything a load may change, as text (values by their bits).
std::string Snapshot(const TMemBasedLearner& L) {
  // Values are written as their 64-bit patterns, so −0.0, subnormals and NaN compare by bits; the
  // three mode ordinals are joined without separators, and only non-empty identifiers are listed,
  // each with its ordinal.
  const TDataTable& T = *L.ModelData();
  std::string S = L.ModelName() + "|" + L.Comment() + "|" + std::to_string(L.NumNearestNb()) + "|" +
                  std::to_string(L.DistMode()) + std::to_string(L.ScalingMode()) + std::to_string(L.LocalModel()) +
                  "|" + T.Comment() + "|" + std::to_string(T.NrOfColumns()) + "x" + std::to_string(T.NrOfRows());
  for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
    S += "|" + T.ColName(c) + ":" + std::to_string(T.ColAttrib(c)) + ":" + std::to_string(T.MScaleType(c));
    for (int32_t j = 0; j < kNrOfNominalIDs; ++j) {
      const std::string ID = T.NominalID(c, j);
      if (!ID.empty()) {
        S += "," + std::to_string(j) + "=" + ID;
      }
    }
  }
  for (int32_t r = 1; r <= T.NrOfRows(); ++r) {
    S += "|" + T.RowName(r) + ":" + std::to_string(T.RowAttrib(r));
    for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
      S += " " + std::to_string(std::bit_cast<uint64_t>(T.NumericData()->Elem(c, r))) + "/" +
           std::to_string(T.CellState(c, r));
    }
  }
  return S;
}

/// A learner with every kind of content.
void MakeModel(TMemBasedLearner& L) {
  // The comment holds LF, CRLF and the characters < & >, which every file format must carry
  // unchanged.
  L.SetComment("line one\nline two < & >\r\nend");
  L.SetModelName("model & <name>");
  L.SetDistMode(mblDistManhattan);
  L.SetScalingMode(mblStandardized);
  L.SetLocalModel(mblLMMajority);
  TDataTable& T = *L.ModelData();
  T.Resize(4, 3);
  T.SetComment("table comment");
  T.SetColName(1, "height");
  T.SetColName(2, "colour");
  T.SetColName(3, "grade");
  T.SetColName(4, "x y");
  T.SetRowName(1, "first");
  T.SetRowName(2, "second row");
  T.SetRowName(3, "third");
  T.SetMScaleType(2, stNominal);
  T.SetMScaleType(3, stOrdinal);
  T.SetNominalID(2, 0, "none");
  T.SetNominalID(2, 1, "red");
  // Spread ordinals, including 0 and 150, so identifiers at both ends of the numbering are stored.
  T.SetNominalID(2, 77, "blue");
  T.SetNominalID(2, 150, "last");
  T.SetNominalID(3, 3, "high");
  L.SetVarType(1, mblVarIndep);
  L.SetVarType(2, mblVarTarget);
  // 7 is not a variable type; it must survive a round trip as a raw attribute.
  T.SetColAttrib(3, 7);
  T.SetRowAttrib(2, -12);
  T.SetRowAttrib(3, 123456);
  // −0.0, infinity, NaN and the subnormal 1e-310 test exact value storage; 77 and 150 in column 2
  // match its identifier ordinals.
  const double Values[3][4] = {{1.5, 1, 3, -0.0},
                               {std::numeric_limits<double>::infinity(), 77, 1, 1e-310},
                               {std::numeric_limits<double>::quiet_NaN(), 150, 2, -2.25}};
  for (int32_t r = 1; r <= 3; ++r) {
    for (int32_t c = 1; c <= 4; ++c) {
      T.SetElem(c, r, Values[r - 1][c - 1]);
    }
  }
  T.SetCellState(1, 3, csEmpty);
  T.SetCellState(4, 2, csMark1 | csImputed);
  // Set after Resize because the allowed maximum depends on the row count; 3 rows permit 2.
  L.SetNumNearestNb(2);
}

/// Builds model files item by item.
class TFileBuilder {
public:
  // Writes through a TMixedFStream that lives as long as the builder; tests keep each builder in
  // its own block so the stream is gone before the file is loaded.
  explicit TFileBuilder(const std::string& Path) : S(Path, fmCreate) {}
  // A counted line: the int32 length of Text, then Text with a line end; the loader holds the two
  // against each other, as the Forge cases below show.
  TFileBuilder& Line(const std::string& Text) {
    S.WriteInteger(static_cast<int32_t>(Text.size()));
    S.WriteLn(Text);
    return *this;
  }
  TFileBuilder& Int(int32_t v) {
    S.WriteInteger(v);
    return *this;
  }
  // No count; used for identifier lines.
  TFileBuilder& Plain(const std::string& Text) {
    S.WriteLn(Text);
    return *this;
  }
  TFileBuilder& Double(double v) {
    S.WriteDouble(v);
    return *this;
  }
  TFileBuilder& Byte(uint8_t v) {
    S.WriteByte(v);
    return *this;
  }

private:
  TMixedFStream S;
};

/// Items 1..13 of a file with the given modes and dimensions.
TFileBuilder& Head(TFileBuilder& B, const std::string& Version, int32_t Nc, int32_t Nr, int32_t NumIDs,
                   int32_t Dist = 0, int32_t Scaling = 0, int32_t Local = 0, int32_t k = 1) {
  // Header items in order: signature, version, DataID line, comment, model name, k, distance,
  // scaling and local model ordinals, table comment, column count, row count and identifier count;
  // the column items follow.
  return B.Line("TMemBasedLearner/Mirovane")
      .Line(Version)
      .Line("DataID=forged")
      .Line("c")
      .Line("m")
      .Int(k)
      .Int(Dist)
      .Int(Scaling)
      .Int(Local)
      .Line("")
      .Int(Nc)
      .Int(Nr)
      .Int(NumIDs);
}

}  // namespace

TEST(MemBasedLearnerBinary, RoundTripIsExact) {
  TempDir Dir;
  TMemBasedLearner L(nullptr);
  MakeModel(L);
  L.StoreModelBin(Dir.File("m.mbl"), "set 1");

  TMemBasedLearner R(nullptr);
  std::string Id = "old";
  ASSERT_EQ(R.LoadModelBin(Dir.File("m.mbl"), Id), 0);
  EXPECT_EQ(Id, "set 1");
  EXPECT_EQ(Snapshot(R), Snapshot(L));
  EXPECT_EQ(R.Comment(), "line one\nline two < & >\r\nend");
  EXPECT_EQ(R.NumNearestNb(), 2);
  EXPECT_EQ(R.ModelData()->NominalID(2, 150), "last");
  EXPECT_EQ(R.ModelData()->NominalID(2, 0), "none");
  EXPECT_EQ(R.ModelData()->ColName(4), "x y");
  EXPECT_EQ(R.GetVarType(3), mblVarIgnore);  // attribute 7 kept, counts as ignored
  EXPECT_EQ(R.ModelData()->ColAttrib(3), 7);
  // The table's hooks stay the learner's: statistics follow the loaded data.
  TDoubleArray S{1.5, 0, 0, 0};
  R.SetScalingMode(mblUnscaled);
  R.SetLocalModel(mblLMAverage);
  R.SetNumNearestNb(1);
  EXPECT_EQ(R.ApplyModel(S, 0, 0), 0);
  EXPECT_EQ(S[1], 1.0);
  // Writing the loaded learner gives the same bytes.
  R.SetScalingMode(mblStandardized);
  R.SetLocalModel(mblLMMajority);
  R.SetNumNearestNb(2);
  R.StoreModelBin(Dir.File("m2.mbl"), "set 1");
  EXPECT_EQ(TempDir::Read(Dir.File("m2.mbl")), TempDir::Read(Dir.File("m.mbl")));
}

TEST(MemBasedLearnerBinary, IdentifierLinesAndNames) {
  TempDir Dir;
  TMemBasedLearner L(nullptr);
  TDataTable& T = *L.ModelData();
  T.Resize(1, 2);
  T.SetMScaleType(1, stNominal);
  T.SetNominalID(1, 4, "a\tb");  // a control character would end the line early
  T.SetColName(1, "  padded  ");
  L.StoreModelBin(Dir.File("m.mbl"), "");
  TMemBasedLearner R(nullptr);
  std::string Id;
  ASSERT_EQ(R.LoadModelBin(Dir.File("m.mbl"), Id), 0);
  EXPECT_EQ(Id, "");
  EXPECT_EQ(R.ModelData()->NominalID(1, 4), "ab");
  EXPECT_EQ(R.ModelData()->ColName(1), "padded");
}

TEST(MemBasedLearnerBinary, OldVersionNumbersIdentifiersFromOne) {
  TempDir Dir;
  const std::string Path = Dir.File("old.mbl");
  for (const char* Version : {"vers=1.000", "vers=1.001", "vers=9"}) {
    {
      TFileBuilder B(Path);
      Head(B, Version, 1, 1, 3).Int(stNominal).Plain("zero").Plain("one").Plain("two");
      // With one column the body reads: scale type, identifier lines when the column is nominal or
      // ordinal, column name, row name, column attribute, row attribute, value and state byte.
      B.Line("col").Line("row").Int(1).Int(0).Double(1.0).Byte(0);
    }
    TMemBasedLearner R(nullptr);
    std::string Id;
    ASSERT_EQ(R.LoadModelBin(Path, Id), 0) << Version;
    EXPECT_EQ(Id, "forged");
    // In "vers=1.000" identifier line j is stored at ordinal j, so the first line lands at 1;
    // "vers=1.001" and the unrecognized "vers=9" store it at 0.
    const int32_t Shift = std::string(Version) == "vers=1.000" ? 1 : 0;
    EXPECT_EQ(R.ModelData()->NominalID(1, 0 + Shift), "zero") << Version;
    EXPECT_EQ(R.ModelData()->NominalID(1, 2 + Shift), "two") << Version;
  }
  // 151 lines in an old file: the last would be ordinal 151, read and dropped.
  {
    TFileBuilder B(Path);
    // 152 identifier lines on an ordinal column; Head's count matches them.
    Head(B, "vers=1.000", 1, 1, 152).Int(stOrdinal);
    for (int32_t j = 1; j <= 152; ++j) {
      B.Plain("id" + std::to_string(j));
    }
    B.Line("col").Line("row").Int(1).Int(0).Double(1.0).Byte(0);
  }
  TMemBasedLearner R(nullptr);
  std::string Id;
  ASSERT_EQ(R.LoadModelBin(Path, Id), 0);
  EXPECT_EQ(R.ModelData()->NominalID(1, 150), "id150");
  EXPECT_EQ(R.ModelData()->NominalID(1, 0), "");
}

TEST(MemBasedLearnerBinary, DataIdKeyIsRemovedIgnoringCase) {
  TempDir Dir;
  const std::string Path = Dir.File("id.mbl");
  struct Case {
    std::string Line, Id;
  };
  // Only the first "DataID=" is removed, in any letter case and wherever it stands; a line without
  // it becomes the id whole.
  for (const Case& c : {Case{"DATAID=x", "x"}, Case{"pre dataId=post", "pre post"}, Case{"none", "none"},
                        Case{"DataID=DataID=y", "DataID=y"}}) {
    {
      TFileBuilder B(Path);
      B.Line("TMemBasedLearner/Mirovane").Line("vers=1.001").Line(c.Line).Line("").Line("").Int(500);
      // A 1 × 30 interval table: no identifier lines follow although the count says 151, and the
      // load still succeeds.
      B.Int(0).Int(0).Int(0).Line("").Int(1).Int(30).Int(151).Int(stInterval).Line("c");
      // Then 30 row names, one column attribute, 30 row attributes, 30 values and 30 state bytes,
      // in that order.
      for (int32_t r = 0; r < 30; ++r) B.Line("r");
      B.Int(0);
      for (int32_t r = 0; r < 30; ++r) B.Int(0);
      for (int32_t r = 0; r < 30; ++r) B.Double(r);
      for (int32_t r = 0; r < 30; ++r) B.Byte(0);
    }
    TMemBasedLearner R(nullptr);
    std::string Id;
    ASSERT_EQ(R.LoadModelBin(Path, Id), 0) << c.Line;
    EXPECT_EQ(Id, c.Id);
    EXPECT_EQ(R.NumNearestNb(), 30);  // 500 through SetNumNearestNb with 30 rows
  }
}

TEST(MemBasedLearnerBinary, FailedLoadsLeaveTheLearnerUnchanged) {
  TempDir Dir;
  TMemBasedLearner Src(nullptr);
  MakeModel(Src);
  Src.StoreModelBin(Dir.File("good.mbl"), "id");
  const std::string Good = TempDir::Read(Dir.File("good.mbl"));

  TMemBasedLearner L(nullptr);
  // L holds content unlike the file's, so any partial load would show in its snapshot.
  L.ModelData()->Resize(2, 2);
  L.ModelData()->SetElem(1, 1, 42.0);
  L.SetComment("before");
  const std::string Before = Snapshot(L);

  // Another signature: −1.
  {
    TFileBuilder B(Dir.File("sig.mbl"));
    // Only signature and version are written; the mismatch is reported as −1 although the file
    // also ends early.
    B.Line("TMemBasedLearner/Other").Line("vers=1.001");
  }
  std::string Id = "unchanged";
  // Id keeps its value when the signature does not match.
  EXPECT_EQ(L.LoadModelBin(Dir.File("sig.mbl"), Id), -1);
  EXPECT_EQ(Id, "unchanged");
  EXPECT_EQ(Snapshot(L), Before);
  // A missing file: −2.
  EXPECT_EQ(L.LoadModelBin(Dir.File("missing.mbl"), Id), -2);

  // Every truncation of a good file.
  for (size_t n = 0; n < Good.size(); ++n) {
    // Every prefix, the empty file included, must fail with −2 and leave L untouched, so nothing
    // read from a partial file may reach L.
    const std::string Path = Dir.Write("cut.mbl", Good.substr(0, n));
    ASSERT_EQ(L.LoadModelBin(Path, Id), -2) << n << " bytes";
    ASSERT_EQ(Snapshot(L), Before) << n << " bytes";
  }

  // Forged counts and ordinals.
  struct Case {
    const char* Name;
    int32_t Nc, Nr, NumIDs, Dist, Scaling, Local, ScaleType;
  };
  // Each case writes one cell after the header; counts, mode ordinals and scale type lie outside
  // what the loader accepts or past the file's end, and 46341 × 46341 = 2147488281 already exceeds
  // INT32_MAX.
  for (const Case& c : {
           Case{"no columns", 0, 1, 151, 0, 0, 0, stInterval},
           Case{"negative rows", 1, -1, 151, 0, 0, 0, stInterval},
           Case{"cells beyond the file", 46341, 46341, 151, 0, 0, 0, stInterval},
           Case{"largest counts", INT32_MAX, INT32_MAX, 151, 0, 0, 0, stInterval},
           Case{"rows beyond the file", 1, 100, 151, 0, 0, 0, stInterval},
           Case{"negative identifier count", 1, 1, -1, 0, 0, 0, stInterval},
           Case{"distance mode 3", 1, 1, 151, 3, 0, 0, stInterval},
           Case{"distance mode -1", 1, 1, 151, -1, 0, 0, stInterval},
           Case{"scaling 2", 1, 1, 151, 0, 2, 0, stInterval},
           Case{"local model 4", 1, 1, 151, 0, 0, 4, stInterval},
           Case{"scale type 5", 1, 1, 151, 0, 0, 0, 5},
           Case{"scale type -1", 1, 1, 151, 0, 0, 0, -1},
           Case{"identifiers missing", 1, 1, 151, 0, 0, 0, stNominal},
       }) {
    const std::string Path = Dir.File("forged.mbl");
    {
      TFileBuilder B(Path);
      Head(B, "vers=1.001", c.Nc, c.Nr, c.NumIDs, c.Dist, c.Scaling, c.Local).Int(c.ScaleType);
      B.Line("col").Line("row").Int(1).Int(0).Double(1.0).Byte(0);
    }
    EXPECT_EQ(L.LoadModelBin(Path, Id), -2) << c.Name;
    EXPECT_EQ(Snapshot(L), Before) << c.Name;
  }

  // Counted lines whose count does not fit the file, and a missing line end.
  const auto Forge = [&](int32_t Count, const std::string& Rest) {
    std::string Bytes(4, '\0');
    std::memcpy(Bytes.data(), &Count, 4);
    return Dir.Write("line.mbl", Bytes + Rest);
  };
  EXPECT_EQ(L.LoadModelBin(Forge(-1, "x\n"), Id), -2);
  EXPECT_EQ(L.LoadModelBin(Forge(INT32_MAX, "x\n"), Id), -2);
  EXPECT_EQ(L.LoadModelBin(Forge(25, "TMemBasedLearner/Mirovane"), Id), -2);
  EXPECT_EQ(L.LoadModelBin(Forge(25, "TMemBasedLearner/MirovaneX"), Id), -2);
  // None of these loads changed L.
  EXPECT_EQ(Snapshot(L), Before);
  // A CRLF line end is accepted.
  std::string Crlf = Good;
  // Only the signature line gets a CR before its line end.
  const size_t Pos = Crlf.find("Mirovane\n");
  Crlf.replace(Pos, 9, "Mirovane\r\n");
  EXPECT_EQ(L.LoadModelBin(Dir.Write("crlf.mbl", Crlf), Id), 0);
  // A successful load after all the failed ones gives exactly the source learner.
  EXPECT_EQ(Snapshot(L), Snapshot(Src));
}

// ---------------------------------------------------------------- XML model file

namespace {

/// A learner whose values all have a short exact decimal form.
void MakeXmlModel(TMemBasedLearner& L) {
  // NaN and infinity in column 1 stay, so they must round-trip through the text form as well.
  MakeModel(L);
  // 0.125 replaces the subnormal, which the fixed decimals written to XML would turn into 0.
  L.ModelData()->SetElem(4, 2, 0.125);
  L.ModelData()->SetElem(4, 1, 0.5);  // fixed decimals write −0 as 0
  L.SetLocalModel(mblLMWgtGauss);
  L.SetDistMode(mblDistMahalanobis);
}

// Splits at '\n' only, so a CR stays at the end of its line; a final line end adds no empty line.
std::vector<std::string> LinesOf(const std::string& Text) {
  std::vector<std::string> Lines;
  size_t Pos = 0;
  while (Pos < Text.size()) {
    const size_t End = Text.find('\n', Pos);
    Lines.push_back(Text.substr(Pos, End - Pos));
    Pos = End == std::string::npos ? Text.size() : End + 1;
  }
  return Lines;
}

}  // namespace

TEST(MemBasedLearnerXml, RoundTrip) {
  TempDir Dir;
  TMemBasedLearner L(nullptr);
  MakeXmlModel(L);
  // The id holds & and quotes, so the attribute must escape both.
  L.StoreModelXML(Dir.File("m.xml"), "a&b \"q\"");
  const std::vector<std::string> Lines = LinesOf(TempDir::Read(Dir.File("m.xml")));
  ASSERT_GE(Lines.size(), 13u);
  EXPECT_EQ(Lines[0], "<?xml version=\"1.0\"?>");
  EXPECT_EQ(Lines[1], "<membasedlearner sig=\"Corvel\" vers=\"1.001\" id=\"a&amp;b &quot;q&quot;\">");
  EXPECT_EQ(Lines[2], "<!-- TMemBasedLearner / Mirovane -->");
  EXPECT_EQ(Lines[4], "<modelname>model &amp; &lt;name&gt;</modelname>");
  EXPECT_EQ(Lines[5], "<numnnb>2</numnnb>");
  EXPECT_EQ(Lines[6], "<distmode>mahalanobis</distmode>");
  EXPECT_EQ(Lines[7], "<scaling>standardized</scaling>");
  EXPECT_EQ(Lines[8], "<locmodel>weighted average</locmodel>");
  EXPECT_EQ(Lines[9], "<modeldata>");
  EXPECT_EQ(Lines[Lines.size() - 2], "</modeldata>");
  EXPECT_EQ(Lines.back(), "</membasedlearner>");

  TMemBasedLearner R(nullptr);
  std::string Id = "old";
  // The load replaces Id and restores every value bit for bit, NaN and infinity included.
  ASSERT_EQ(R.LoadModelXML(Dir.File("m.xml"), Id), 0);
  EXPECT_EQ(Id, "a&b \"q\"");
  EXPECT_EQ(Snapshot(R), Snapshot(L));
  EXPECT_EQ(R.Comment(), "line one\nline two < & >\r\nend");
  EXPECT_EQ(R.LocalModel(), mblLMWgtGauss);
}

TEST(MemBasedLearnerXml, ValuesAtTheWrittenPrecision) {
  TempDir Dir;
  TMemBasedLearner L(nullptr);
  L.ModelData()->Resize(1, 3);
  // Values are written with ten decimals: 0.1234567890123 comes back as 0.123456789,
  // −2.00000000006 rounds to −2.0000000001, and 1e-12 to 0.
  L.ModelData()->SetElem(1, 1, 0.1234567890123);
  L.ModelData()->SetElem(1, 2, -2.00000000006);
  L.ModelData()->SetElem(1, 3, 1e-12);
  L.StoreModelXML(Dir.File("m.xml"), "");
  TMemBasedLearner R(nullptr);
  std::string Id;
  ASSERT_EQ(R.LoadModelXML(Dir.File("m.xml"), Id), 0);
  EXPECT_EQ(R.ModelData()->NumericData()->Elem(1, 1), 0.123456789);
  EXPECT_EQ(R.ModelData()->NumericData()->Elem(1, 2), -2.0000000001);
  EXPECT_EQ(R.ModelData()->NumericData()->Elem(1, 3), 0.0);
}

TEST(MemBasedLearnerXml, ElementsAndFailures) {
  TempDir Dir;
  TMemBasedLearner Src(nullptr);
  MakeXmlModel(Src);
  Src.StoreModelXML(Dir.File("good.xml"), "g");
  const std::string Good = TempDir::Read(Dir.File("good.xml"));
  // Edits the first occurrence in the good file; a pattern that is not found fails the test.
  const auto Replace = [&](const std::string& From, const std::string& To) {
    std::string Text = Good;
    const size_t Pos = Text.find(From);
    EXPECT_NE(Pos, std::string::npos) << From;
    Text.replace(Pos, From.size(), To);
    return Dir.Write("edit.xml", Text);
  };

  TMemBasedLearner L(nullptr);
  L.ModelData()->Resize(2, 2);
  L.SetComment("before");
  L.SetLocalModel(mblLMRegress);
  const std::string Before = Snapshot(L);
  struct Bad {
    const char* Name;
    std::string From, To;
  };
  for (const Bad& b : {
           // Each edit must make LoadModelXML return −1, not the binary loader's −2, and leave L
           // as it was.
           Bad{"garbage numnnb", "<numnnb>2</numnnb>", "<numnnb>two</numnnb>"},
           Bad{"numnnb beyond int32", "<numnnb>2</numnnb>", "<numnnb>99999999999</numnnb>"},
           Bad{"broken modeldata", "<modeldata>", "<modeldata><datatable>"},
           Bad{"empty modeldata", Good.substr(Good.find("<modeldata>")), "<modeldata></modeldata>\n</membasedlearner>\n"},
           Bad{"no root", "membasedlearner sig", "learner sig"},
           Bad{"unknown element", "<numnnb>", "<extra>1</extra><numnnb>"},
           Bad{"end before modeldata", "<modeldata>", "</membasedlearner><modeldata>"},
       }) {
    std::string Id = "x";
    EXPECT_EQ(L.LoadModelXML(Replace(b.From, b.To), Id), -1) << b.Name;
    EXPECT_EQ(Snapshot(L), Before) << b.Name;
  }
  // An unknown mode name leaves the mode as it was; k goes through SetNumNearestNb.
  std::string Id;
  // An unknown local model name still loads with 0: the other values come from the file, such as
  // distance mode Mahalanobis, while the local model keeps L's Regress.
  ASSERT_EQ(L.LoadModelXML(Replace("<locmodel>weighted average</locmodel>", "<locmodel>Nearest</locmodel>"), Id), 0);
  EXPECT_EQ(Id, "g");
  EXPECT_EQ(L.LocalModel(), mblLMRegress);
  EXPECT_EQ(L.DistMode(), mblDistMahalanobis);
  // Surrounding blanks are accepted; 500 is clamped to the file's 3 rows.
  ASSERT_EQ(L.LoadModelXML(Replace("<numnnb>2</numnnb>", "<numnnb> 500 </numnnb>"), Id), 0);
  EXPECT_EQ(L.NumNearestNb(), 3);
  // Mode names match in any letter case.
  ASSERT_EQ(L.LoadModelXML(Replace("<scaling>standardized</scaling>", "<scaling>UNSCALED</scaling>"), Id), 0);
  EXPECT_EQ(L.ScalingMode(), mblUnscaled);
  // No root at all: DataId cleared.
  Id = "x";
  // An empty file returns −1 and clears Id.
  EXPECT_EQ(L.LoadModelXML(Dir.Write("empty.xml", ""), Id), -1);
  EXPECT_EQ(Id, "");
  // A missing file raises EInOutError instead of returning a code.
  EXPECT_THROW(static_cast<void>(L.LoadModelXML(Dir.File("missing.xml"), Id)), EInOutError);  // raises, no result
}
