/*
 * Exercises TCurveFit's ASC text export and import through real files in a per-test temporary
 * directory. ReadAll and WriteAll move raw bytes, so tests can compare exact file text or plant
 * hand-made and damaged files. The fixture's ThreePoints loads the same three points before most
 * checks. Import is checked for the values it restores, the negative codes it returns, and the one
 * column-count case that raises. Every failure must leave the earlier points, sums and fitted
 * model untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/Vexa_math2.h"
#include "support/TempDir.h"
#include "support/VexaTestKit.h"

namespace {

using namespace vexa;

std::string ReadAll(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

void WriteAll(const std::string& Name, const std::string& Text) {
  std::ofstream Out(Name, std::ios::binary);
  Out << Text;
}

class CurveFitFiles : public ::testing::Test {
protected:
  vexa::testing::TempDir Dir;
  TCurveFit Fit{nullptr};
  // The x values sum to 1.25 + 3.0 − 0.5 = 3.75, the value the failure cases compare Sums().sumx
  // against.
  void ThreePoints() {
    Fit.EnterStatValue(1.25, -2.5);
    Fit.EnterStatValue(3.0, 4.125);
    Fit.EnterStatValue(-0.5, 1e-3);
  }
};

TEST_F(CurveFitFiles, ExportWritesTheLayout) {
  ThreePoints();
  const std::string Name = Dir.File("pts.asc");
  // Both LF and CR inside the comment come out as spaces, so the comment stays on the first line.
  // Precision 3 gives three decimals, so 1e-3 is written as 0.001.
  EXPECT_EQ(Fit.ExportAsASC(Name, "line one\nline\rtwo", 3), "");
  EXPECT_EQ(ReadAll(Name),
            "line one line two\n"
            "2\t;nr. of columns\n"
            "3\t;nr. of rows\n"
            "FALSE TRUE FALSE\t;row attributes, column names, row names\n"
            "\"x\"\t\"y\"\n"
            "1.250\t-2.500\n"
            "3.000\t4.125\n"
            "-0.500\t0.001\n");
  EXPECT_EQ(Fit.ExportAsASC(Name, "", 1), "");
  // An empty comment is replaced by a default first line naming the file; 39 is the 38 characters
  // of the fixed prefix plus the newline.
  EXPECT_EQ(ReadAll(Name).substr(0, 39 + Name.size()), "Exported by Vexa TCurveFit component: " + Name + "\n");
  // A path into a directory that does not exist cannot be opened, so a non-empty message comes
  // back instead of "".
  EXPECT_NE(Fit.ExportAsASC(Dir.File("missing/pts.asc"), "", 1), "");
  // The device accepts the open and fails the buffered write or the close.
  EXPECT_NE(Fit.ExportAsASC("/dev/full", "", 1), "");
}

TEST_F(CurveFitFiles, RoundTripToTheWrittenPrecision) {
  ThreePoints();
  const std::string Name = Dir.File("pts.asc");
  // Six decimals round each value by at most 5e-7, the tolerance used in the loop below.
  ASSERT_EQ(Fit.ExportAsASC(Name, "c", 6), "");
  TCurveFit Other(nullptr);
  Other.EnterStatValue(9, 9);
  Other.EnterStatValue(0, 5);  // sets cfeXLE0; a successful import rebuilds the flags
  // Import returns 0 on success and replaces the two prior points with the three from the file.
  ASSERT_EQ(Other.ImportASC(Name), 0);
  ASSERT_EQ(Other.NumData(), 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(Other.DataX(i), Fit.DataX(i), 5e-7);
    EXPECT_NEAR(Other.DataY(i), Fit.DataY(i), 5e-7);
  }
  // Flags, sums and extremes are rebuilt from the imported points, so they equal those built by
  // entering the same points one by one.
  EXPECT_EQ(Other.ErrIndic(), Fit.ErrIndic());
  EXPECT_DOUBLE_EQ(Other.Sums().sumxy, Fit.Sums().sumxy);
  EXPECT_EQ(Other.MinX(), -0.5);
  EXPECT_EQ(Other.MaxY(), 4.125);
}

TEST_F(CurveFitFiles, ImportAcceptsBareNamesRowAttributesAndRowNames) {
  const std::string Name = Dir.File("bare.asc");
  // Column names without quotes, separated by several spaces, are accepted as well as quoted ones.
  WriteAll(Name, "c\n2\n2\nFALSE TRUE FALSE\nx   y\n1\t2\n3\t4\n");
  ASSERT_EQ(Fit.ImportASC(Name), 0);
  EXPECT_EQ(Fit.DataY(2), 4.0);
  // CRLF line ends. With row attributes and row names on, each row starts with an attribute value
  // and a quoted name before x and y, so the second row gives x = 5.
  WriteAll(Name, "c\r\n2\r\n2\r\nTRUE FALSE TRUE\r\n7 \"first\" 1 2\r\n8 \"second\" 5 6\r\n");
  ASSERT_EQ(Fit.ImportASC(Name), 0);
  EXPECT_EQ(Fit.DataX(2), 5.0);
}

TEST_F(CurveFitFiles, FailuresLeaveThePointsUnchanged) {
  struct Case {
    const char* Text;
    int32_t Code;
  };
  const Case Cases[] = {
      {"c\n2\n5\nFALSE FALSE FALSE\n1 2\n3 4\n", -6},              // fewer rows than promised
      {"c\n2\n2\nFALSE TRUE FALSE\n\"x\" \"y\n1 2\n3 4\n", -6},     // unterminated name
      {"c\n2\n2\nFALSE TRUE FALSE\n", -6},                         // no name line
      {"c\n2\n2\nFALSE FALSE FALSE\n1 2\n3 four\n", -6},           // not a number
      {"c\n2\n2\nFALSE FALSE FALSE\n1 2\n3\n", -6},                // a value missing
      {"c\n2\n2\nTRUE FALSE FALSE\nA 1 2\n3 3 4\n", -5},           // row attribute
      {"c\n2\n2\nFALSE FALSE FALSE TRUE\n1 2\n3 4\n", -7},         // nominal variables
      {"c\nzwei\n2\nFALSE FALSE FALSE\n", -2},
      {"c\n2\n0\nFALSE FALSE FALSE\n", -3},
      {"c\n2\n2\nFALSE MAYBE FALSE\n", -4},
      {"c\n2\n2000000000\nFALSE FALSE FALSE\n1 2\n", -3},          // promises far more than the file holds
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Text);
    // Init clears the previous round's points, so each case starts from the same three points.
    Fit.Init();
    ThreePoints();
    const std::string Name = Dir.File("bad.asc");
    WriteAll(Name, c.Text);
    EXPECT_EQ(Fit.ImportASC(Name), c.Code);
    // An unchanged count, stored x value and x sum together show that a failed import commits
    // nothing.
    EXPECT_EQ(Fit.NumData(), 3);
    EXPECT_EQ(Fit.DataX(2), 3.0);
    EXPECT_EQ(Fit.Sums().sumx, 3.75);
  }
  // A file that cannot be opened gives −1.
  EXPECT_EQ(Fit.ImportASC(Dir.File("nothing.asc")), -1);
}

TEST_F(CurveFitFiles, ThreeColumnsRaise) {
  ThreePoints();
  const std::string Name = Dir.File("three.asc");
  WriteAll(Name, "c\n3\n1\nFALSE FALSE FALSE\n1 2 3\n");
  // Unlike the other failures, a column count other than 2 raises EVexaMath2Error instead of
  // returning a code, and the points still stay.
  EXPECT_THROW_MSG(Fit.ImportASC(Name), EVexaMath2Error,
                   "TCurveFit.ImportASC: number of columns must be 2 (is actually 3).");
  EXPECT_EQ(Fit.NumData(), 3);
}

TEST_F(CurveFitFiles, ImportKeepsTheLastFitUntilRefitted) {
  ThreePoints();
  double k, d, q;
  Fit.CalcLinFit(k, d, q);
  const std::string Name = Dir.File("line.asc");
  WriteAll(Name, "c\n2\n3\nFALSE FALSE FALSE\n0 1\n1 3\n2 5\n");
  ASSERT_EQ(Fit.ImportASC(Name), 0);
  // Import does not refit: the slope from the fit of the three old points is still reported.
  EXPECT_EQ(Fit.ModelPar(1, 1), k);
  ASSERT_EQ(Fit.CalcRegModel(rmLinear, 0), 0);
  // Refitting (0,1), (1,3), (2,5) gives slope 2.
  EXPECT_NEAR(Fit.ModelPar(1, 1), 2.0, 1e-14);
}

}  // namespace

namespace {

/// Mutated files (bytes replaced, inserted, removed, lines cut) never crash
/// the reader: each gives 0, a negative code with the points unchanged, or
/// the column-count error.
TEST(CurveFitFilesMutated, ReaderSurvivesDamagedFiles) {
  vexa::testing::TempDir Dir;
  const std::string Valid =
      "comment\n2\t;nr. of columns\n3\t;nr. of rows\nTRUE TRUE TRUE\t;flags\n\"x\"\t\"y\"\n"
      "1 \"a\" 1.5\t2.5\n2 \"b\" -3\t4e2\n3 \"c\" 5\t6\n";
  // Replacement and inserted characters come from the digits, quotes, separators and flag letters
  // of the format, so edits tend to yield near-valid files.
  const std::string Alphabet = "0123456789\"\t\n\r -+.eETRUFALS;x";
  uint64_t State = 99;
  // A linear congruential step with a fixed seed makes all 400 rounds repeat identically on every
  // run; the high bits are used because the low bits of such a generator cycle quickly.
  const auto Next = [&State](uint64_t Range) {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return (State >> 33) % Range;
  };
  const std::string Name = Dir.File("m.asc");
  for (int Round = 0; Round < 400; ++Round) {
    std::string Text = Valid;
    // One to four edits per round.
    const uint64_t Edits = 1 + Next(4);
    // The empty check matters after a truncation to length 0, since Next(0) would take a remainder
    // by zero.
    for (uint64_t e = 0; e < Edits && !Text.empty(); ++e) {
      const size_t At = Next(Text.size());
      switch (Next(4)) {
        case 0: Text[At] = Alphabet[Next(Alphabet.size())]; break;
        case 1: Text.insert(At, 1, Alphabet[Next(Alphabet.size())]); break;
        case 2: Text.erase(At, 1); break;
        // Cuts the text at At, dropping everything from there on.
        default: Text.resize(At); break;
      }
    }
    WriteAll(Name, Text);
    TCurveFit Fit(nullptr);
    // A single known point that a failed import must leave in place.
    Fit.EnterStatValue(7, 8);
    int32_t Code = 0;
    try {
      Code = Fit.ImportASC(Name);
    } catch (const EVexaMath2Error&) {
      // 1 marks the column-count exception, so it is checked like any other failure.
      Code = 1;
    }
    if (Code != 0) {
      EXPECT_EQ(Fit.NumData(), 1) << Text;
      EXPECT_EQ(Fit.DataX(1), 7.0);
    }
  }
}

}  // namespace
