#pragma once
// The text rules of the file dialogs, apart from the dialog so that they can
// be tested and fuzzed without a form or a file system: the Filter list, the
// typed name text (quoted lists, patterns, paths), paths joined and
// normalised by text, the default extension, and the texts the file list
// shows. Nothing here touches the disk or throws except for lack of memory.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vexa_dateutils.h"

namespace vexa::dialogs_detail {

/// One entry of a Filter: its description and its name patterns.
struct TFilterEntry {
  std::string Description;
  std::vector<std::string> Patterns;
};

/// The entries of a Filter "Text files (*.txt)|*.txt;*.csv|All|*": pairs of
/// description and pattern list split at '|'; patterns split at ';' and
/// trimmed, empty ones dropped (an entry without any pattern shows every
/// name); an odd last description is dropped. A Filter without a pair gives
/// one entry "All files" with the pattern "*".
std::vector<TFilterEntry> ParseFilter(const std::string& Filter);

/// FilterIndex (1-based) made valid for Count entries: outside 1 ... Count, 1.
int32_t ValidFilterIndex(int32_t Index, size_t Count);

/// True when Name matches one of the patterns, ASCII letters of either case
/// alike; "*" and "*.*" match every name, an empty list too.
bool MatchesAnyPattern(const std::string& Name, const std::vector<std::string>& Patterns);

/// True when the text holds a wildcard ('*' or '?').
bool HasWildcard(const std::string& Text);

/// The names of a typed text. Without MultiSelect the whole text is one name
/// (a text that is exactly one quoted name loses its quotes; "" is none). With
/// MultiSelect a text holding a double quote is a list: quoted names, and
/// unquoted runs split at blanks; an unclosed quote runs to the end; empty
/// names are dropped. Other texts are one name. Bytes are kept as they are.
std::vector<std::string> SplitTypedNames(const std::string& Text, bool MultiSelect);

/// Names as the edit shows several of them: "a" "b".
std::string QuoteNames(const std::vector<std::string>& Names);

/// An absolute path normalised by text: repeated delimiters collapse, "."
/// parts go, ".." removes the part before it (never above the root), no
/// trailing delimiter except for the root "/". A relative path is taken
/// relative to the root.
std::string NormalizePath(const std::string& Path);

/// Name relative to the absolute Folder (an absolute Name stays), normalised.
std::string JoinPath(const std::string& Folder, const std::string& Name);

/// The extension to add when DefaultExt is set and Name has none: the first
/// pattern's when it is "*.ext" without wildcards, dots or delimiters in
/// ext, else DefaultExt (a leading dot is added when missing). Name with it,
/// or Name unchanged (also when the extension would hold a delimiter).
std::string ApplyDefaultExt(const std::string& Name, const std::vector<std::string>& FilterPatterns,
                            const std::string& DefaultExt);

/// Text for the screen: control characters (bytes below 32 and 127) as '?'.
std::string DisplayText(const std::string& Name);

/// A file size as the list shows it: "999 bytes" (one: "1 byte"), then kB,
/// MB and GB by 1000 with one decimal, rounded half to even ("1.5 kB").
std::string FormatFileSize(int64_t Size);

/// A modification time as the list shows it: "yyyy-mm-dd hh:nn"; empty for
/// a value no calendar holds.
std::string FormatFileTime(TDateTime Time);

}  // namespace vexa::dialogs_detail
