// The ASC text core: header lines, quoted fields, the data-line parser and
// the custom-data block. Everything read is hostile: lines are read one at a
// time, so the text's size bounds what is allocated.

#include "fundora/Vexa_asccore.h"

#include <algorithm>

#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_intmath.h"
#include "platform/Vexa_numtext.h"

namespace vexa::asccore {

// ---------------------------------------------------------------- lines and words

bool SkipLines(TTextReader& Reader, int Count) {
  std::string Line;
  for (int i = 0; i < Count; ++i) {
    if (!Reader.ReadLine(Line)) {
      return false;
    }
  }
  return true;
}

bool NextNonBlankLine(TTextReader& Reader, std::string& Line) {
  while (Reader.ReadLine(Line)) {
    if (!StripLTBlanks(Line).empty()) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> WordsOf(const std::string& Text) {
  std::vector<std::string> Words;
  // Any empty field that Tokenize yields is dropped, so only nonempty words come back and a line
  // of blanks and tabs gives no words.
  for (std::string& Field : Tokenize(Text, " \t")) {
    if (!Field.empty()) {
      Words.push_back(std::move(Field));
    }
  }
  return Words;
}

// ---------------------------------------------------------------- quoted fields

std::string QuoteField(const std::string& Field) {
  // Quotes are doubled and CR and LF become blanks, so the field stays on one line, which the
  // line-by-line readers need; a"b becomes "a""b".
  std::string Result = "\"";
  for (const char c : Field) {
    if (c == '"') {
      Result += "\"\"";
    } else {
      Result += (c == '\r' || c == '\n') ? ' ' : c;
    }
  }
  return Result + "\"";
}

bool ParseQuotedField(const std::string& Line, size_t& Pos, std::string& Field) {
  // The scan works on a copy of Pos, so Pos moves only on success.
  size_t At = Pos;
  while (At < Line.size() && (Line[At] == ' ' || Line[At] == '\t')) {
    ++At;
  }
  if (At >= Line.size() || Line[At] != '"') {
    return false;
  }
  std::string Text;
  for (++At; At < Line.size(); ++At) {
    if (Line[At] == '"') {
      // A doubled quote stands for one literal quote and the scan goes on; a single quote closes
      // the field, so "a""b" gives a"b.
      if (At + 1 < Line.size() && Line[At + 1] == '"') {
        Text += '"';
        ++At;
        continue;
      }
      Field = std::move(Text);
      Pos = At + 1;
      return true;
    }
    Text += Line[At];
  }
  // Running off the end means the quote was never closed; Field and Pos stay untouched.
  return false;
}

bool SplitQuotedFields(const std::string& Line, size_t Count, std::vector<std::string>& Fields) {
  Fields.clear();
  size_t Pos = 0;
  // The loop runs while text remains or fields are still missing, so both extra text after Count
  // fields and too few fields are rejected below; each field must start exactly with a quote, with
  // no leading blanks.
  while (Pos < Line.size() || Fields.size() < Count) {
    if (Fields.size() == Count || Pos >= Line.size() || Line[Pos] != '"') {
      return false;
    }
    std::string Field;
    ++Pos;
    while (true) {
      if (Pos >= Line.size()) {
        return false;  // no closing quote
      }
      if (Line[Pos] == '"') {
        if (Pos + 1 < Line.size() && Line[Pos + 1] == '"') {
          Field += '"';
          Pos += 2;
          continue;
        }
        ++Pos;
        break;
      }
      Field += Line[Pos++];
    }
    Fields.push_back(std::move(Field));
    if (Pos < Line.size()) {
      // After a field only one tab followed by more text may come: with Count 2, "a" then a tab
      // then "b" passes, while a trailing tab fails.
      if (Line[Pos] != '\t' || Pos + 1 == Line.size()) {
        return false;
      }
      ++Pos;
    }
  }
  // With Count 0 only an empty line passes.
  return Fields.size() == Count;
}

// ---------------------------------------------------------------- writing

void WriteASCHeader(const TWriteLn& WriteLn, const std::string& Comment, const char* ClassName,
                    const std::string& FName, int32_t NrColumns, int32_t NrRows, const std::string& Flags) {
  // CR and LF both become blanks so that the comment fills exactly the first header line.
  std::string FirstLine = ReplaceCharInString(ReplaceCharInString(Comment, '\n', ' '), '\r', ' ');
  if (FirstLine.empty()) {
    FirstLine = std::string("Exported by Vexa ") + ClassName + " component: " + FName;
  }
  WriteLn(FirstLine);
  WriteLn(IntToStr(NrColumns) + "\t;nr. of columns");
  WriteLn(IntToStr(NrRows) + "\t;nr. of rows");
  WriteLn(Flags + "\t;row attributes, column names, row names, nominal variables");
}

void WriteCustDataBlock(const TWriteLn& WriteLn, const TStr2DArray& CustData) {
  // Rows is the length of the longest column; shorter columns are padded with empty fields below.
  size_t Rows = 0;
  for (const TStrArray& Column : CustData) {
    Rows = std::max(Rows, Column.size());
  }
  // When every column is empty, Cols is forced to 0 as well, because ReadCustDataBlock rejects a
  // block in which only one of the two counts is 0.
  const size_t Cols = Rows == 0 ? 0 : CustData.size();
  WriteLn("CUSTDATA\t" + IntToStr(static_cast<int64_t>(Cols)) + "\t" + IntToStr(static_cast<int64_t>(Rows)));
  for (size_t r = 0; r < Rows; ++r) {
    std::string Line;
    for (size_t c = 0; c < Cols; ++c) {
      const TStrArray& Column = CustData[c];
      // Tabs go between fields but not after the last one, since SplitQuotedFields rejects a
      // trailing tab.
      Line += QuoteField(r < Column.size() ? Column[r] : std::string()) + (c + 1 < Cols ? "\t" : "");
    }
    WriteLn(Line);
  }
}

// ---------------------------------------------------------------- reading

bool ParseASCValue(const std::string& Word, double& Value) {
  const std::string Text = StripLTBlanks(Word);
  // The missing-value markers give 0 and count as parsed; any other word must be a number with '.'
  // as the decimal separator.
  if (Text == "NAN" || Text == "###") {
    Value = 0.0;
    return true;
  }
  return TryStrToFloat(Text, Value, '.');
}

bool ParseASCValue(const std::string& Word, int32_t& Value) {
  double Real = 0.0;
  if (!ParseASCValue(Word, Real)) {
    return false;
  }
  // The real value is rounded to the nearest integer by RoundToInt32.
  Value = RoundToInt32(Real);
  return true;
}

bool ParseASCColumnNames(const std::string& Line, int32_t Count, bool AllowBare, std::vector<std::string>& Names) {
  Names.clear();
  size_t Pos = 0;
  while (Pos < Line.size() && (Line[Pos] == ' ' || Line[Pos] == '\t')) {
    ++Pos;
  }
  // A line whose first nonblank character is not a quote takes the bare-words path only with
  // AllowBare; otherwise the quoted path below fails on it, and an empty line passes only when
  // Count is 0.
  if (Pos < Line.size() && Line[Pos] != '"' && AllowBare) {
    Names = WordsOf(Line);
    return Names.size() == static_cast<size_t>(Count);
  }
  std::string Name;
  // Any text after the Count-th name is not checked.
  for (int32_t c = 0; c < Count; ++c) {
    if (!ParseQuotedField(Line, Pos, Name)) {
      return false;
    }
    Names.push_back(std::move(Name));
  }
  return true;
}

int32_t ParseASCRowHeads(const std::string& Line, const TASCHeader& Header, size_t& Pos, TASCRowHeads& Heads) {
  if (Header.RowAttributes) {
    while (Pos < Line.size() && (Line[Pos] == ' ' || Line[Pos] == '\t')) {
      ++Pos;
    }
    // find_first_of gives npos when no blank follows, and the min clamps that to the line's end,
    // so the attribute then runs to the end of the line.
    const size_t End = std::min(Line.find_first_of(" \t", Pos), Line.size());
    // Pos equal to End means no attribute word at all; for a line starting 1.5 "Row", the
    // attribute is 1.5.
    if (Pos == End || !TryStrToFloat(Line.substr(Pos, End - Pos), Heads.Attribute, '.')) {
      return ascBadRowAttribute;
    }
    Pos = End;
  }
  // ParseQuotedField skips the blanks between the attribute and the name.
  if (Header.RowNames && !ParseQuotedField(Line, Pos, Heads.Name)) {
    return ascBadValue;
  }
  return 0;
}

int32_t ReadCustDataBlock(TTextReader& Reader, const std::string& Line, TStr2DArray& CustData) {
  const std::vector<std::string> Words = WordsOf(Line);
  int32_t Cols = 0, Rows = 0;
  // Negative counts are refused, and the counts must be both 0 or both positive.
  if (Words.size() != 3 || Words[0] != "CUSTDATA" || !TryStrToInt(Words[1], Cols) ||
      !TryStrToInt(Words[2], Rows) || Cols < 0 || Rows < 0 || (Cols == 0) != (Rows == 0)) {
    return ascBadCustData;
  }
  // Rows are read line by line, so the text's size bounds what is allocated.
  std::vector<std::vector<std::string>> ByRow;
  std::vector<std::string> Fields;
  std::string Next;
  for (int32_t r = 0; r < Rows; ++r) {
    // A missing line or a line without exactly Cols fields fails, and CustData is left as it was.
    if (!Reader.ReadLine(Next) || !SplitQuotedFields(Next, static_cast<size_t>(Cols), Fields)) {
      return ascBadCustData;
    }
    ByRow.push_back(Fields);
  }
  // The rows are transposed into the [column][row] layout that WriteCustDataBlock writes from.
  TStr2DArray Result(static_cast<size_t>(Cols), TStrArray(static_cast<size_t>(Rows)));
  for (size_t r = 0; r < ByRow.size(); ++r) {
    for (size_t c = 0; c < ByRow[r].size(); ++c) {
      Result[c][r] = std::move(ByRow[r][c]);
    }
  }
  CustData = std::move(Result);
  return 0;
}

int32_t ReadCustData(TTextReader& Reader, TStr2DArray& CustData) {
  // Clearing first makes an absent block and a failed read both leave CustData empty.
  CustData.clear();
  std::string Line;
  if (!NextNonBlankLine(Reader, Line)) {
    // Only blank lines up to the end means no block, which is not an error.
    return 0;
  }
  const std::vector<std::string> Words = WordsOf(Line);
  // The DATATABLE line has already been consumed here, so the caller cannot read it again.
  if (!Words.empty() && Words[0] == kASCTableBlock) {
    return 0;
  }
  return ReadCustDataBlock(Reader, Line, CustData);
}

}  // namespace vexa::asccore
