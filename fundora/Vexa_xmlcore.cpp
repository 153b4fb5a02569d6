// The XML text core: value text, escaping, attributes, tag scanning and the
// root search of every XML vocabulary of the family. Everything read is
// hostile: integers are parsed with overflow checks, the nesting searched is
// bounded and every scan stays inside its string.

#include "fundora/Vexa_xmlcore.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "fundora/Vexa_streams.h"
#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_numtext.h"
#include "platform/Vexa_strutils.h"

namespace vexa::xmlcore {

// ---------------------------------------------------------------- characters

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Leading blanks are removed first, then trailing ones; a view holding only blanks becomes empty.
// The result points into the caller's text, so that text must outlive it.
std::string_view TrimXml(std::string_view S) {
  while (!S.empty() && IsXmlSpace(S.front())) {
    S.remove_prefix(1);
  }
  while (!S.empty() && IsXmlSpace(S.back())) {
    S.remove_suffix(1);
  }
  return S;
}

// ---------------------------------------------------------------- values

bool ReadXmlInteger(std::string_view S, size_t Pos, int32_t& Value, size_t& End) {
  // Blanks and line ends are skipped only before the sign, not between the sign and the digits: "-
  // 5" fails because no digit follows the '-'.
  while (Pos < S.size() && IsXmlSpace(S[Pos])) {
    ++Pos;
  }
  bool Negative = false;
  if (Pos < S.size() && (S[Pos] == '+' || S[Pos] == '-')) {
    Negative = S[Pos] == '-';
    ++Pos;
  }
  const size_t First = Pos;
  int64_t Magnitude = 0;
  // The magnitude is kept in int64 and checked after every digit against 2^31, so it cannot
  // overflow; one more digit past 2147483648 fails at once.
  constexpr int64_t Limit = int64_t{1} << 31;  // |INT32_MIN|
  while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9') {
    Magnitude = Magnitude * 10 + (S[Pos] - '0');
    // Leading zeros keep Magnitude at 0, so "00000000000007" still reads as 7 however many zeros
    // come first.
    if (Magnitude > Limit) {
      return false;
    }
    ++Pos;
  }
  // A sign with no digit after it fails, and so do "2147483648" and "+2147483648", because only
  // the negative side may reach 2^31.
  if (Pos == First || (!Negative && Magnitude == Limit)) {
    return false;
  }
  // For "-2147483648" the negated magnitude is exactly INT32_MIN, which fits. Value and End are
  // written only on success.
  Value = static_cast<int32_t>(Negative ? -Magnitude : Magnitude);
  End = Pos;
  return true;
}

bool ParseXmlReal(const std::string& Text, double& Value) {
  // The trimmed view is copied into a std::string, which is then used for the word comparisons and
  // for the conversion.
  const std::string Word(TrimXml(Text));
  constexpr double Inf = std::numeric_limits<double>::infinity();
  // The special words are compared ignoring case; "+INF" is accepted, but there is no signed form
  // of NAN.
  if (SameText(Word, "INF") || SameText(Word, "+INF")) {
    Value = Inf;
  } else if (SameText(Word, "-INF")) {
    Value = -Inf;
  } else if (SameText(Word, "NAN")) {
    Value = std::numeric_limits<double>::quiet_NaN();
  } else {
    // Any other text goes to TryStrToFloat with '.' as the decimal separator, and its result is
    // returned.
    return TryStrToFloat(Word, Value, '.');
  }
  return true;
}

bool ParseXmlInt(const std::string& Text, int32_t& Value) {
  const std::string_view Word = TrimXml(Text);
  size_t End = 0;
  int32_t Read = 0;
  // End must reach the end of the trimmed word, so "12a" fails here, although ReadXmlInteger alone
  // would read 12.
  if (!ReadXmlInteger(Word, 0, Read, End) || End != Word.size()) {
    return false;
  }
  // The value goes through Read, so Value keeps its old content on failure.
  Value = Read;
  return true;
}

std::string XmlValueText(double Value, int32_t Decimals) {
  // NaN and the infinities are handled first because they have no digits; the words written are
  // the ones ParseXmlReal reads back.
  if (std::isnan(Value)) {
    return "NAN";
  }
  if (std::isinf(Value)) {
    return Value > 0 ? "INF" : "-INF";
  }
  if (Decimals >= 0) {
    // The FormatReal text is trimmed at both ends before it is returned.
    return std::string(TrimXml(FormatReal(Value, 1, Decimals)));
  }
  char Buffer[32];
  // std::to_chars without a format or precision gives the shortest text that reads back to the
  // same double, which fits in 32 bytes. Result.ptr marks the end, since no terminating zero is
  // written.
  const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
  return std::string(Buffer, Result.ptr);
}

std::string XmlValueText(int32_t Value) { return IntToStr(Value); }

// ---------------------------------------------------------------- escaping

namespace {

// Both unescapers use this table, trying the entries in this order and comparing by prefix.
constexpr std::array<std::pair<std::string_view, char>, 5> kPredefinedEntities{
    {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};

/// The code point of a character reference "&#n;" or "&#xh;" at S[Pos] and
/// its length; false when there is none or it names no Unicode scalar value.
bool CharReference(std::string_view S, size_t Pos, uint32_t& CodePoint, size_t& Length) {
  // substr stops at the end of S, so a '&' in the last place is compared as "&" against "&#" and
  // fails without reading past S.
  if (S.substr(Pos, 2) != "&#") {
    return false;
  }
  size_t i = Pos + 2;
  const bool Hex = i < S.size() && (S[i] == 'x' || S[i] == 'X');
  if (Hex) {
    ++i;
  }
  const size_t First = i;
  uint32_t Value = 0;
  // At most 8 digits are read, which keeps Value within uint32 (at most 0xFFFFFFFF or 99999999). A
  // longer run stops at the ninth digit, which is not ';', so "&#x0000000041;" fails.
  for (; i < S.size() && i - First < 8; ++i) {
    const char c = S[i];
    uint32_t Digit = 0;
    if (c >= '0' && c <= '9') {
      Digit = static_cast<uint32_t>(c - '0');
    } else if (Hex && c >= 'a' && c <= 'f') {
      Digit = static_cast<uint32_t>(c - 'a' + 10);
    } else if (Hex && c >= 'A' && c <= 'F') {
      Digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    Value = Value * (Hex ? 16U : 10U) + Digit;
  }
  // At least one digit and a ';' right after the digits are needed, so "&#;" and "&#x;" fail.
  // Values beyond 0x10FFFF and surrogates such as "&#xD800;" are rejected as well.
  if (i == First || i >= S.size() || S[i] != ';' || Value > 0x10FFFF || (Value >= 0xD800 && Value <= 0xDFFF)) {
    return false;
  }
  CodePoint = Value;
  // Length counts from '&' through ';', e.g. 5 for "&#65;".
  Length = i + 1 - Pos;
  return true;
}

void AppendUtf8(std::string& Out, uint32_t CodePoint) {
  // Standard UTF-8: one byte below 0x80, two below 0x800, three below 0x10000, otherwise four. For
  // example 0xE9 gives 0xC3 0xA9: 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
  if (CodePoint < 0x80) {
    Out += static_cast<char>(CodePoint);
  } else if (CodePoint < 0x800) {
    Out += static_cast<char>(0xC0 | (CodePoint >> 6));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else if (CodePoint < 0x10000) {
    Out += static_cast<char>(0xE0 | (CodePoint >> 12));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (CodePoint >> 18));
    Out += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
  }
}

}  // namespace

// Only these four characters are replaced; apostrophes and control bytes are copied unchanged,
// which is where it differs from EscapeXmlText.
std::string EscapeXml(const std::string& S) {
  std::string Result;
  for (const char c : S) {
    switch (c) {
      case '&': Result += "&amp;"; break;
      case '<': Result += "&lt;"; break;
      case '>': Result += "&gt;"; break;
      case '"': Result += "&quot;"; break;
      default: Result += c;
    }
  }
  return Result;
}

// Replaced text is never scanned again, so "&amp;lt;" becomes "&lt;" and not "<". A '&' that
// starts no table entry is copied, and the scan goes on at the next byte.
std::string UnescapeXml(std::string_view S) {
  const auto& Entities = kPredefinedEntities;
  std::string Result;
  for (size_t i = 0; i < S.size();) {
    bool Replaced = false;
    if (S[i] == '&') {
      for (const auto& [Entity, Char] : Entities) {
        if (S.substr(i, Entity.size()) == Entity) {
          Result += Char;
          i += Entity.size();
          Replaced = true;
          break;
        }
      }
    }
    if (!Replaced) {
      Result += S[i++];
    }
  }
  return Result;
}

std::string EscapeXmlText(const std::string& S) {
  std::string Result;
  // The output is never shorter than the input, so S.size() is a lower bound for the reserve.
  Result.reserve(S.size());
  for (const char c : S) {
    // The unsigned copy is needed because char may be signed. Otherwise bytes of 0x80 and above
    // would compare below 32 and be written as references.
    const auto Byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': Result += "&amp;"; break;
      case '<': Result += "&lt;"; break;
      case '>': Result += "&gt;"; break;
      case '"': Result += "&quot;"; break;
      case '\'': Result += "&apos;"; break;
      default:
        if (Byte < 32) {
          // A control byte becomes a decimal reference: a tab (9) gives "&#9;", a line feed
          // "&#10;".
          Result += "&#" + std::to_string(Byte) + ';';
        } else {
          Result += c;
        }
    }
  }
  return Result;
}

std::string UnescapeXmlText(std::string_view S) {
  std::string Result;
  Result.reserve(S.size());
  size_t Pos = 0;
  while (Pos < S.size()) {
    // Text between ampersands is appended in one piece; only the '&' positions are examined.
    const size_t Amp = S.find('&', Pos);
    if (Amp == std::string_view::npos) {
      Result.append(S.substr(Pos));
      break;
    }
    Result.append(S.substr(Pos, Amp - Pos));
    uint32_t CodePoint = 0;
    size_t Length = 0;
    // Character references are tried before the named entities.
    if (CharReference(S, Amp, CodePoint, Length)) {
      AppendUtf8(Result, CodePoint);
      Pos = Amp + Length;
    } else {
      // one of the predefined entities, or a lone '&'
      Pos = Amp + 1;
      // When nothing matches, the '&' itself is kept and the scan resumes one byte later, so
      // "&foo;" and "&#xD800;" stay as written.
      char Replacement = '&';
      for (const auto& [Entity, Char] : kPredefinedEntities) {
        if (S.substr(Amp, Entity.size()) == Entity) {
          Replacement = Char;
          Pos = Amp + Entity.size();
          break;
        }
      }
      Result += Replacement;
    }
  }
  return Result;
}

// ---------------------------------------------------------------- attributes

namespace {

/// Position of the value of attribute Name in Attr (just after its opening
/// quote), and the quote character. Name must stand as a whole word: at the
/// start or after a blank, followed by '=' (blanks allowed around it) and a
/// quote; "unit=\"3\"" is not the attribute "it".
bool FindAttribute(std::string_view Attr, std::string_view Name, size_t& ValuePos, char& Quote) {
  // Every occurrence of Name is tried, each search starting one past the previous hit. In
  // `unit="3" it="5"` the "it" inside "unit" is rejected, and the second one is found.
  for (size_t At = Attr.find(Name); At != std::string_view::npos; At = Attr.find(Name, At + 1)) {
    // A non-blank character before the hit means Name is the tail of a longer word.
    if (At > 0 && !IsXmlSpace(Attr[At - 1])) {
      continue;
    }
    size_t Pos = At + Name.size();
    while (Pos < Attr.size() && IsXmlSpace(Attr[Pos])) {
      ++Pos;
    }
    // Name must be followed by '=' after optional blanks; for Name "it", the word "item" fails
    // here.
    if (Pos >= Attr.size() || Attr[Pos] != '=') {
      continue;
    }
    ++Pos;
    while (Pos < Attr.size() && IsXmlSpace(Attr[Pos])) {
      ++Pos;
    }
    // Either kind of quote is accepted. An unquoted value fails this occurrence, and the search
    // goes on to the next one.
    if (Pos < Attr.size() && (Attr[Pos] == '"' || Attr[Pos] == '\'')) {
      Quote = Attr[Pos];
      ValuePos = Pos + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IntAttribute(std::string_view Attr, std::string_view Name, int32_t& Value) {
  size_t Pos = 0, End = 0;
  char Quote = '"';
  // The integer is read from just after the opening quote; ReadXmlInteger skips blanks there, so
  // n=" 7" gives 7.
  return FindAttribute(Attr, Name, Pos, Quote) && ReadXmlInteger(Attr, Pos, Value, End);
}

bool AttributeText(std::string_view Attr, std::string_view Name, std::string& Value) {
  size_t Pos = 0;
  char Quote = '"';
  if (!FindAttribute(Attr, Name, Pos, Quote)) {
    return false;
  }
  // The value ends at the next quote of the same kind, so the other kind may appear inside it;
  // without a closing quote the rest of Attr is taken.
  const size_t End = Attr.find(Quote, Pos);
  Value = Attr.substr(Pos, End == std::string_view::npos ? std::string_view::npos : End - Pos);
  return true;
}

std::string IdAttribute(std::string_view Attr) {
  std::string Text;
  // An element without an id gives "", which IdMatches accepts only when no DataID is asked for.
  return AttributeText(Attr, "id", Text) ? UnescapeXmlText(Text) : "";
}

// ---------------------------------------------------------------- tag scanning

size_t NextTagStart(const std::string& S, size_t Pos, bool& Malformed) {
  // Malformed is reset on every call, so a value left from an earlier call is never reported.
  Malformed = false;
  while (true) {
    Pos = S.find('<', Pos);
    if (Pos == std::string::npos) {
      return Pos;
    }
    std::string_view Closer;
    // "<!--" is tested before the general "<!", so a comment ends at "-->" and not at the first
    // '>' inside it.
    if (S.compare(Pos, 4, "<!--") == 0) {
      Closer = "-->";
    } else if (S.compare(Pos, 2, "<?") == 0) {
      Closer = "?>";
    } else if (S.compare(Pos, 2, "<!") == 0) {
      Closer = ">";
    } else {
      return Pos;
    }
    // The closer is searched for from Pos + 2. In "<?>" the '?' cannot also end the instruction,
    // so a later "?>" is required.
    const size_t End = S.find(Closer, Pos + 2);
    if (End == std::string::npos) {
      Malformed = true;
      return End;
    }
    // The loop goes on just past the closer, so several comments or declarations in a row are
    // skipped in one call.
    Pos = End + Closer.size();
  }
}

bool NoFurtherElement(const std::string& S, size_t Pos) {
  bool Malformed = false;
  // an unterminated comment is malformed, so it counts as more content
  return NextTagStart(S, Pos, Malformed) == std::string::npos && !Malformed;
}

TElementAt ElementAt(const std::string& S, size_t From, size_t& Tag, std::string& Name) {
  size_t Pos = From;
  while (true) {
    bool Malformed = false;
    Pos = NextTagStart(S, Pos, Malformed);
    if (Pos == std::string::npos) {
      return Malformed ? TElementAt::Malformed : TElementAt::None;
    }
    // An optional '/' is skipped so that an end tag's name is measured too; the name stops at a
    // blank, '/', '>' or '<'.
    size_t i = Pos + 1;
    if (i < S.size() && S[i] == '/') {
      ++i;
    }
    while (i < S.size() && !IsXmlSpace(S[i]) && S[i] != '/' && S[i] != '>' && S[i] != '<') {
      ++i;
    }
    // Name is taken from Pos + 1, so an end tag keeps its '/': "</row>" gives "/row".
    Name = S.substr(Pos + 1, i - Pos - 1);
    // "< b>" gives an empty Name and "</ x>" gives "/"; that '<' is passed over and the search
    // continues.
    if (Name.empty() || Name == "/") {
      ++Pos;  // a '<' the tag reader treats as text
      continue;
    }
    Tag = Pos;
    return TElementAt::Found;
  }
}

bool SkippableElement(const std::string& S, size_t From, size_t To, std::span<const std::string> KnownNames) {
  size_t Tag = 0;
  std::string Name;
  // Only the first element at or after From is judged.
  switch (ElementAt(S, From, Tag, Name)) {
    case TElementAt::None: return true;  // text up to the end
    case TElementAt::Malformed: return false;
    case TElementAt::Found: break;
  }
  // An element that starts at or after To lies outside the range the reader reported.
  if (Tag >= To) {
    return false;
  }
  // Names are compared ignoring case; an end tag's Name keeps its '/' and so never equals a
  // vocabulary name written without one.
  for (const std::string& Known : KnownNames) {
    if (SameText(Name, Known)) {
      return false;
    }
  }
  // When the reader stopped before the end of S, the element counts as complete.
  if (To < S.size()) {
    return true;
  }
  // The reader ran to the end of S: complete only if the text read ends
  // with the element's own closing.
  size_t Last = To;
  // Blanks before To are passed over to reach the last non-blank character of the text read.
  while (Last > Tag && IsXmlSpace(S[Last - 1])) {
    --Last;
  }
  // Text that is all blanks from Tag on, or that does not end in '>', was cut off.
  if (Last == Tag || S[Last - 1] != '>') {
    return false;
  }
  // Lt is the '<' of the last tag in the text read.
  const size_t Lt = S.rfind('<', Last - 1);
  if (Lt == Tag) {
    // When the last tag is the element's own start tag, the element is complete only as a stray
    // end tag or as a self-closing tag: for "<x/>", S[Last - 2] is '/'.
    return Name.front() == '/' || (Last >= 2 && S[Last - 2] == '/');
  }
  // Otherwise the last tag must be "</" + Name followed only by blanks before '>': "</row >"
  // passes, but "</rows>" fails. This comparison keeps case.
  std::string_view Closing(S.data() + Lt, Last - Lt);
  const std::string EndName = "</" + Name;
  if (Closing.substr(0, EndName.size()) != EndName) {
    return false;
  }
  Closing.remove_prefix(EndName.size());
  Closing.remove_suffix(1);
  return std::all_of(Closing.begin(), Closing.end(), IsXmlSpace);
}

// ---------------------------------------------------------------- element sources

int32_t TXmlStreamSource::Next(std::string& Attr, std::string& Content) {
  return ReadNextTagInStream(FStream, FTagNames, Attr, Content);
}

bool TXmlStreamSource::AtEnd() { return FStream.Remaining() <= 0; }

int32_t TXmlTextFileSource::Next(std::string& Attr, std::string& Content) {
  return ReadNextTagInTextFile(FFile, FTagNames, Attr, Content);
}

bool TXmlTextFileSource::AtEnd() { return FFile.Eof(); }

int32_t TXmlStringSource::Next(std::string& Attr, std::string& Content) {
  return ReadNextTagInString(FText, FPos, FTagNames, Attr, Content);
}

// FPos is 1-based, and one past the end is still a valid position. So a 10-byte text counts as
// used up once FPos reaches 11.
bool TXmlStringSource::AtEnd() { return static_cast<size_t>(FPos) > FText.size(); }

// ---------------------------------------------------------------- root search

namespace {

/// Whether an element's id is the one asked for (any when DataID is empty).
bool IdMatches(const std::string& ID, const std::string& DataID, bool IgnoreIdCase) {
  return DataID.empty() || (IgnoreIdCase ? SameText(ID, DataID) : ID == DataID);
}

/// FindRoot at nesting depth Depth.
bool FindRootAt(TXmlElementSource& Source, int32_t RootTag, const std::string& DataID, const TRootHandler& ReadRoot,
                std::string& FoundID, bool IgnoreIdCase, int Depth) {
  // The last index of TagNames stands for every element not in the vocabulary.
  const auto InvalidTag = static_cast<int32_t>(Source.TagNames().size()) - 1;
  std::string Attr, Content;
  while (true) {
    const int32_t Tag = Source.Next(Attr, Content);
    if (Tag == RootTag) {
      const std::string ID = IdAttribute(Attr);
      if (IdMatches(ID, DataID, IgnoreIdCase)) {
        // When a matching root's handler refuses it, the whole search returns false instead of
        // looking for another root.
        if (!ReadRoot(Attr, Content)) {
          return false;
        }
        FoundID = ID;
        return true;
      }
    } else if (Tag == InvalidTag && !Content.empty() && Depth < kMaxEnclosingDepth) {
      // Inner reads Content, a local that lives through the recursive call.
      TXmlStringSource Inner(Content, Source.TagNames());  // an enclosing element: look inside
      if (FindRootAt(Inner, RootTag, DataID, ReadRoot, FoundID, IgnoreIdCase, Depth + 1)) {
        return true;
      }
    }
    // The end is checked after the element is handled, so the last element of the input is still
    // examined.
    if (Source.AtEnd()) {
      return false;
    }
  }
}

/// FindRoot over a string from the 0-based offset From; End receives the
/// offset just past the end tag of the element read.
bool FindRootInText(const std::string& S, size_t From, std::span<const std::string> TagNames, int32_t RootTag,
                    const std::string& DataID, const TRootHandler& ReadRoot, size_t& End, bool IgnoreIdCase,
                    int Depth) {
  const auto InvalidTag = static_cast<int32_t>(TagNames.size()) - 1;
  // ReadNextTagInString works with 1-based positions, so From becomes From + 1; Before and After
  // turn them back into 0-based offsets.
  int32_t Pos = static_cast<int32_t>(From + 1);
  std::string Attr, Content;
  while (true) {
    const auto Before = static_cast<size_t>(Pos - 1);
    const int32_t Tag = ReadNextTagInString(S, Pos, TagNames, Attr, Content);
    const auto After = static_cast<size_t>(Pos - 1);
    if (Tag == RootTag) {
      if (IdMatches(IdAttribute(Attr), DataID, IgnoreIdCase)) {
        if (!ReadRoot(Attr, Content)) {
          return false;
        }
        End = After;
        return true;
      }
    } else if (Tag == InvalidTag && !Content.empty() && Depth < kMaxEnclosingDepth) {
      size_t InnerEnd = 0;
      if (FindRootInText(Content, 0, TagNames, RootTag, DataID, ReadRoot, InnerEnd, IgnoreIdCase, Depth + 1)) {
        // The content stands verbatim just before the enclosing element's end tag.
        End = After;
        // For S = "<wrap><r/></wrap>" and Before 0, Lt is 10. The content "<r/>" matches at Start
        // 6, so End becomes 6 + InnerEnd. If the content is not found there, End stays past the
        // enclosing element.
        const size_t Lt = After == 0 ? std::string::npos : S.rfind('<', After - 1);
        // This check keeps Start at or after Before, so Lt - Content.size() cannot wrap below
        // zero.
        if (Lt != std::string::npos && Lt >= Before + Content.size()) {
          const size_t Start = Lt - Content.size();
          if (S.compare(Start, Content.size(), Content) == 0) {
            End = Start + InnerEnd;
          }
        }
        return true;
      }
    }
    // A 1-based position past S.size() means the whole string has been read.
    if (static_cast<size_t>(Pos) > S.size()) {
      return false;
    }
  }
}

}  // namespace

bool FindRoot(TXmlElementSource& Source, int32_t RootTag, const std::string& DataID, const TRootHandler& ReadRoot,
              std::string& FoundID, bool IgnoreIdCase) {
  // The top-level search starts at depth 0.
  return FindRootAt(Source, RootTag, DataID, ReadRoot, FoundID, IgnoreIdCase, 0);
}

bool FindRootInStream(TStream* InStream, std::span<const std::string> TagNames, int32_t RootTag,
                      const std::string& DataID, const TRootHandler& ReadRoot, bool IgnoreIdCase) {
  if (InStream == nullptr) {
    return false;
  }
  TXmlStreamSource Source(*InStream, TagNames);
  std::string FoundID;
  return FindRoot(Source, RootTag, DataID, ReadRoot, FoundID, IgnoreIdCase);
}

bool FindRootInTextFile(TTextReader& InFile, std::span<const std::string> TagNames, int32_t RootTag,
                        const std::string& DataID, const TRootHandler& ReadRoot, bool IgnoreIdCase) {
  if (!InFile.IsOpen()) {
    return false;
  }
  TXmlTextFileSource Source(InFile, TagNames);
  std::string FoundID;
  return FindRoot(Source, RootTag, DataID, ReadRoot, FoundID, IgnoreIdCase);
}

bool FindRootInString(const std::string& S, int32_t& StartAt, std::span<const std::string> TagNames,
                      int32_t RootTag, const std::string& DataID, const TRootHandler& ReadRoot, bool IgnoreIdCase) {
  // positions are int32 (1-based, one past the end included)
  if (S.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    // Strings are refused when their 1-based positions, including one past the end, might not fit
    // in int32.
    return false;
  }
  // A StartAt below 1 counts as 1. A start at or past the end finds nothing, and StartAt is left
  // unchanged.
  const size_t From = StartAt < 1 ? 0 : static_cast<size_t>(StartAt) - 1;
  if (From >= S.size()) {
    return false;
  }
  size_t End = 0;
  if (!FindRootInText(S, From, TagNames, RootTag, DataID, ReadRoot, End, IgnoreIdCase, 0)) {
    return false;
  }
  // The 0-based end offset is turned back into a 1-based position.
  StartAt = static_cast<int32_t>(End + 1);
  return true;
}

// ---------------------------------------------------------------- header lines

bool HeaderAttribute(std::string_view Line, std::string_view Name, std::string& Value) {
  // Lower-casing ASCII keeps every byte in place, so positions found in the
  // lower-cased copy hold in the line as read.
  const std::string Lower = LowerCase(std::string(Line));
  size_t Pos = 0;
  char Quote = '"';
  // The name is matched in the lower-cased copy, and the position found there is used to take the
  // value from Line, so the value keeps its case.
  if (!FindAttribute(Lower, LowerCase(std::string(Name)), Pos, Quote)) {
    return false;
  }
  const size_t End = Line.find(Quote, Pos);
  Value = Line.substr(Pos, End == std::string_view::npos ? std::string_view::npos : End - Pos);
  return true;
}

bool FindHeaderLine(const TLineReader& ReadLine, std::string_view RootName, const std::string& DataID,
                    std::string& Line) {
  // The opening is lower-cased once; the test is a plain substring test, so "<rootx" also contains
  // "<root".
  const std::string Opening = "<" + LowerCase(std::string(RootName));
  std::string Candidate;
  while (ReadLine(Candidate)) {
    const std::string Lower = LowerCase(Candidate);
    // Both strings need only appear somewhere in the line; their order and places are not checked.
    if (Lower.find(Opening) == std::string::npos || Lower.find("corvel") == std::string::npos) {
      continue;
    }
    if (!DataID.empty()) {
      std::string ID;
      // When a DataID is given, a line without an id attribute is skipped.
      if (!HeaderAttribute(Candidate, "id", ID) ||
          !SameText(std::string(TrimXml(UnescapeXmlText(ID))), DataID)) {
        continue;
      }
    }
    // Line is written only when a line counts; otherwise it keeps its content.
    Line = std::move(Candidate);
    return true;
  }
  return false;
}

bool FindHeaderLineInStream(TStream& InStream, std::string_view RootName, const std::string& DataID,
                            std::string& Line) {
  // The lambda holds the stream by reference, and the search ends as soon as ReadLnStream returns
  // false.
  return FindHeaderLine([&InStream](std::string& L) { return ReadLnStream(InStream, L); }, RootName, DataID,
                        Line);
}

bool FindHeaderLineInTextFile(TTextReader& InFile, std::string_view RootName, const std::string& DataID,
                              std::string& Line) {
  // Each call reads one line from the open file; the search stops when ReadLine returns false.
  return FindHeaderLine([&InFile](std::string& L) { return InFile.ReadLine(L); }, RootName, DataID, Line);
}

}  // namespace vexa::xmlcore
