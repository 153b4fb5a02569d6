#pragma once
/// @file
/// The XML text core of the family's XML files: tag scanning past comments
/// and declarations, the root search by id (also inside enclosing elements),
/// attribute reading, value text, escaping and unescaping. The matrices, the
/// data table, the learning models and the controls and map packages read
/// and write their XML through it; its contract is in docs/FORMATS.md ("The
/// XML text core").
///
/// A detail, installed so that every library can use it: it carries no
/// compatibility promise, and applications use the classes' own file members
/// instead.
///
/// Elements are read by the element readers of the base package
/// (ReadNextTagInString in Vexa_stringl.h, ReadNextTagInStream and
/// ReadNextTagInTextFile in Vexa_streams.h); this core adds what every
/// vocabulary needs on top of them.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"
#include "platform/Vexa_export.h"

namespace vexa::xmlcore {

// ---------------------------------------------------------------- characters

/// Blank, tab, CR or LF.
VEXA_API bool IsXmlSpace(char c);
/// Text without blanks, tabs and line ends at either end.
VEXA_API std::string_view TrimXml(std::string_view S);

// ---------------------------------------------------------------- values

/// The integer reader of the tags: skips blanks and line ends from Pos,
/// takes one optional sign and the decimal digits up to the first other
/// character. At least one digit; false when the value leaves the int32
/// range. End receives the position after the digits.
VEXA_API bool ReadXmlInteger(std::string_view S, size_t Pos, int32_t& Value, size_t& End);
/// A real value: decimal text with '.', or INF, -INF, NAN (any case);
/// blanks and line ends around it are ignored.
VEXA_API bool ParseXmlReal(const std::string& Text, double& Value);
/// An integer value in the int32 range; blanks and line ends around it are
/// ignored.
VEXA_API bool ParseXmlInt(const std::string& Text, int32_t& Value);
/// Text of a real value: the shortest text that reads back to the same
/// double when Decimals < 0, else fixed notation with Decimals decimals;
/// INF, -INF, NAN for the values without digits.
VEXA_API std::string XmlValueText(double Value, int32_t Decimals);
/// Decimal text of an integer.
VEXA_API std::string XmlValueText(int32_t Value);

// ---------------------------------------------------------------- escaping

/// Text with & < > and " replaced by their entities.
VEXA_API std::string EscapeXml(const std::string& S);
/// Text with the five predefined entities replaced by their characters;
/// other '&' sequences stay as they are.
VEXA_API std::string UnescapeXml(std::string_view S);
/// Text for element content and attribute values that must come back byte
/// for byte: & < > " ' as entities and the control bytes 0..31 as decimal
/// character references (&#9;), so that line ends and tabs survive readers
/// that normalise them. Other bytes are written as they are.
VEXA_API std::string EscapeXmlText(const std::string& S);
/// Inverse of EscapeXmlText: the five predefined entities and decimal or
/// hexadecimal character references (`&#n;`, `&#xh;`) of code points up to
/// 10FFFF (below 128 as the byte itself, others in UTF-8). References to
/// surrogates or beyond 10FFFF and any other '&' stay as they are.
VEXA_API std::string UnescapeXmlText(std::string_view S);

// ---------------------------------------------------------------- attributes

/// The integer value of attribute Name (a whole word followed by '=' and a
/// quote; "unit=\"3\"" is not the attribute "it"); false when absent,
/// unreadable or outside the int32 range.
VEXA_API bool IntAttribute(std::string_view Attr, std::string_view Name, int32_t& Value);
/// The text of attribute Name as it stands (not unescaped); false when absent.
VEXA_API bool AttributeText(std::string_view Attr, std::string_view Name, std::string& Value);
/// The id attribute of a start tag, unescaped with UnescapeXmlText (so the
/// control bytes an id was written with come back); empty when absent.
VEXA_API std::string IdAttribute(std::string_view Attr);

// ---------------------------------------------------------------- tag scanning

/// Position of the next '<' at or after Pos in S that starts a tag, not a
/// comment, declaration or processing instruction (those are skipped);
/// npos when there is none. Malformed is set when one of them is
/// unterminated (npos is returned then too).
VEXA_API size_t NextTagStart(const std::string& S, size_t Pos, bool& Malformed);
/// True when S holds from Pos on nothing but text, comments, declarations
/// and processing instructions, i.e. no further element.
VEXA_API bool NoFurtherElement(const std::string& S, size_t Pos);

/// What ElementAt found: an element, no further element, or a malformed input.
enum class TElementAt { Found, None, Malformed };
/// The element that starts at or after From in S (comments, declarations
/// and processing instructions skipped, "< b >" is text): Tag receives the
/// position of its '<' and Name the characters after it up to a blank, '/'
/// or '>' (an end tag keeps its '/'). Malformed: an unterminated comment,
/// declaration or processing instruction.
VEXA_API TElementAt ElementAt(const std::string& S, size_t From, size_t& Tag, std::string& Name);
/// Whether an element that the element reader reported as invalid in
/// S[From, To) may be skipped: its name is none of KnownNames (the
/// vocabulary, compared ignoring case) and it is complete (the reader
/// stopped before the end of S, or the text read ends with the element's
/// end tag, a self-closing tag or a stray end tag). An element of the
/// vocabulary reported as invalid is malformed or truncated.
VEXA_API bool SkippableElement(const std::string& S, size_t From, size_t To, std::span<const std::string> KnownNames);

// ---------------------------------------------------------------- root search

/// The elements of an input, one after the other, as the element readers of
/// the base package see them.
class VEXA_API TXmlElementSource {
public:
  /// A source of the elements named by TagNames (the names must outlive it).
  explicit TXmlElementSource(std::span<const std::string> TagNames) : FTagNames(TagNames) {}
  virtual ~TXmlElementSource() = default;
  /// The next element: its tag index in TagNames (the last index for an
  /// unknown, malformed or truncated element), attributes and content.
  virtual int32_t Next(std::string& Attr, std::string& Content) = 0;
  /// True when the input is used up.
  virtual bool AtEnd() = 0;
  /// The tag names given.
  std::span<const std::string> TagNames() const { return FTagNames; }

protected:
  /// The tag names given.
  std::span<const std::string> FTagNames;
};

/// The elements of a stream from its position.
class VEXA_API TXmlStreamSource : public TXmlElementSource {
public:
  /// The elements of InStream (which must outlive the source).
  TXmlStreamSource(TStream& InStream, std::span<const std::string> TagNames)
      : TXmlElementSource(TagNames), FStream(InStream) {}
  int32_t Next(std::string& Attr, std::string& Content) override;
  bool AtEnd() override;

private:
  TStream& FStream;
};

/// The elements of an open text file from its position.
class VEXA_API TXmlTextFileSource : public TXmlElementSource {
public:
  /// The elements of InFile (which must outlive the source).
  TXmlTextFileSource(TTextReader& InFile, std::span<const std::string> TagNames)
      : TXmlElementSource(TagNames), FFile(InFile) {}
  int32_t Next(std::string& Attr, std::string& Content) override;
  bool AtEnd() override;

private:
  TTextReader& FFile;
};

/// The elements of a string (which must outlive the source) from its start.
class VEXA_API TXmlStringSource : public TXmlElementSource {
public:
  /// The elements of Text.
  TXmlStringSource(const std::string& Text, std::span<const std::string> TagNames)
      : TXmlElementSource(TagNames), FText(Text) {}
  int32_t Next(std::string& Attr, std::string& Content) override;
  bool AtEnd() override;

private:
  const std::string& FText;
  int32_t FPos = 1;
};

/// Reads the content of a root element found by the root search; false
/// when it is not acceptable.
using TRootHandler = std::function<bool(const std::string& Attr, const std::string& Content)>;

/// Deepest nesting of unknown elements the root search looks into.
inline constexpr int kMaxEnclosingDepth = 8;

/// The root search for any vocabulary: the first element of Source with
/// index RootTag in its TagNames (whose last name stands for every other
/// element) whose id equals DataID (any when DataID is empty; ignoring
/// ASCII case with IgnoreIdCase), descending
/// into unknown enclosing elements up to kMaxEnclosingDepth deep. Its
/// attributes and whole content go to ReadRoot, whose result is returned,
/// with FoundID set on success; false when no such element comes. The input
/// is read up to the end of that element.
VEXA_API bool FindRoot(TXmlElementSource& Source, int32_t RootTag, const std::string& DataID, const TRootHandler& ReadRoot,
                       std::string& FoundID, bool IgnoreIdCase = false);
/// FindRoot from a stream's position (false for nullptr) and in an open
/// text file (false when it is closed).
///@{
VEXA_API bool FindRootInStream(TStream* InStream, std::span<const std::string> TagNames, int32_t RootTag,
                               const std::string& DataID, const TRootHandler& ReadRoot, bool IgnoreIdCase = false);
VEXA_API bool FindRootInTextFile(TTextReader& InFile, std::span<const std::string> TagNames, int32_t RootTag,
                                 const std::string& DataID, const TRootHandler& ReadRoot, bool IgnoreIdCase = false);
                                 ///@}
/// The same in a string from the 1-based position StartAt (below 1 counts
/// as 1). On success StartAt is moved just past the end tag of the element
/// read (for an element found inside an enclosing one whose content cannot
/// be located in S, past the enclosing element); otherwise it is unchanged.
VEXA_API bool FindRootInString(const std::string& S, int32_t& StartAt, std::span<const std::string> TagNames,
                               int32_t RootTag, const std::string& DataID, const TRootHandler& ReadRoot,
                               bool IgnoreIdCase = false);

// ---------------------------------------------------------------- header lines

/// Reads the next line into Line; false at the end of the input.
using TLineReader = std::function<bool(std::string& Line)>;

/// The header-line search of the family's line-oriented XML files (map
/// calibration, landmarks, symbols, report lists): lines are read until one
/// contains "<" + RootName and the signature word "corvel", both ignoring
/// ASCII case. When DataID is not empty the line counts only when its id
/// attribute (unescaped with UnescapeXmlText, blanks trimmed) equals DataID
/// ignoring ASCII case; otherwise the search goes on. Line receives the line
/// that counted, with its case as read. False at the end of the input.
VEXA_API bool FindHeaderLine(const TLineReader& ReadLine, std::string_view RootName, const std::string& DataID,
                             std::string& Line);
/// The same over a stream's lines from its position (ReadLnStream: an
/// over-long line ends the search with false) and over an open text file.
///@{
VEXA_API bool FindHeaderLineInStream(TStream& InStream, std::string_view RootName, const std::string& DataID,
                                     std::string& Line);
VEXA_API bool FindHeaderLineInTextFile(TTextReader& InFile, std::string_view RootName, const std::string& DataID,
                                       std::string& Line);
                                       ///@}
/// The text of attribute Name in a header line, the name matched ignoring
/// ASCII case and the value given with its case as it stands (not
/// unescaped); false when absent.
VEXA_API bool HeaderAttribute(std::string_view Line, std::string_view Name, std::string& Value);

}  // namespace vexa::xmlcore
