// TCurveFit: the ASC text file of the points.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/Vexa_math2.h"
#include "analysis/internal/Vexa_curvefit_detail.h"
#include "fundora/Vexa_asccore.h"
#include "fundora/Vexa_filesys.h"
#include "fundora/Vexa_stringl.h"
#include "linalg/Vexa_matrix.h"
#include "linalg/internal/Vexa_matfiles_detail.h"
#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

namespace {

using namespace asccore;
using matfiles_detail::ascNominalColumns;

/// Reads one column name at Pos (1-based): quoted, or a bare word up to the
/// next blank or tab.
bool ReadColumnName(const std::string& Line, int32_t& Pos) {
  size_t i = static_cast<size_t>(Pos - 1);
  while (i < Line.size() && (Line[i] == ' ' || Line[i] == '\t')) {
    ++i;
  }
  if (i >= Line.size()) {
    return false;
  }
  if (Line[i] == '"') {
    std::string Name;
    int32_t At = static_cast<int32_t>(i) + 1;
    if (!ParseQuotedName(Line, At, '"', Name)) {
      return false;
    }
    Pos = At;
    return true;
  }
  while (i < Line.size() && Line[i] != ' ' && Line[i] != '\t') {
    ++i;
  }
  Pos = static_cast<int32_t>(i) + 1;
  return true;
}

}  // namespace

std::string TCurveFit::ExportAsASC(const std::string& FName, const std::string& Comment, int32_t Precision) const {
  std::string FirstLine = Comment;
  std::replace(FirstLine.begin(), FirstLine.end(), '\n', ' ');
  std::replace(FirstLine.begin(), FirstLine.end(), '\r', ' ');  // readers end lines at CR too
  if (FirstLine.empty()) {
    FirstLine = "Exported by Vexa TCurveFit component: " + FName;
  }
  try {
    TTextWriter Writer;
    Writer.Rewrite(FName);
    Writer.WriteLn(FirstLine);
    Writer.WriteLn("2\t;nr. of columns");
    Writer.WriteLn(IntToStr(FNumData) + "\t;nr. of rows");
    Writer.WriteLn("FALSE TRUE FALSE\t;row attributes, column names, row names");
    Writer.WriteLn("\"x\"\t\"y\"");
    for (int32_t i = 1; i <= FNumData; ++i) {
      Writer.WriteLn(strff(DataX(i), 1, Precision) + "\t" + strff(DataY(i), 1, Precision));
    }
    Writer.Close();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

int32_t TCurveFit::ImportASC(const std::string& FName) {
  TASCHeader Header;
  const int32_t HeaderCode = ReadHeaderOfASC(FName, Header);
  if (HeaderCode != ascOK) {
    return HeaderCode;  // a missing file is −1 like any file that cannot be opened
  }
  if (Header.NominalVars) {
    return ascNominalColumns;
  }
  if (Header.NrColumns != 2) {
    throw EVexaMath2Error("TCurveFit.ImportASC: number of columns must be 2 (is actually " +
                          IntToStr(Header.NrColumns) + ").");
  }
  TTextReader Reader;
  if (!Reader.Open(FName) || !SkipLines(Reader, kASCHeaderLines)) {
    return ascCannotOpen;
  }
  std::string Line;
  if (Header.ColumnNames) {
    int32_t Pos = 1;
    if (!NextNonBlankLine(Reader, Line) || !ReadColumnName(Line, Pos) || !ReadColumnName(Line, Pos)) {
      return ascBadValue;
    }
  }
  // Read aside; the points change only when the whole file was read.
  std::vector<double> X, Y, Row;
  for (int32_t r = 0; r < Header.NrRows; ++r) {
    if (!NextNonBlankLine(Reader, Line)) {
      return ascBadValue;
    }
    const int32_t Code = ParseASCRow(Line, Header, Row);
    if (Code != 0) {
      return Code;
    }
    X.push_back(Row[0]);
    Y.push_back(Row[1]);
  }
  Reader.Close();
  const int32_t Rows = std::max(Header.NrRows, FData->NrOfRows());
  FData->Resize(2, Rows);  // raises when the memory cannot be had (points unchanged)
  FData->Fill(0.0);
  for (size_t i = 0; i < X.size(); ++i) {
    StoreRow(static_cast<int32_t>(i) + 1, X[i], Y[i]);
  }
  FNumData = Header.NrRows;
  RebuildFromData();
  return 0;
}

}  // namespace vexa
