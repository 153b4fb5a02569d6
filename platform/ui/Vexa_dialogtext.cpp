// The text rules of the file dialogs (internal/Vexa_dialogtext.h).

#include "platform/ui/internal/Vexa_dialogtext.h"

#include <iterator>

#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_fileutils.h"

namespace vexa::dialogs_detail {

namespace {

// Only space and tab count as blanks; other whitespace is kept.
bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// Trims blanks from both ends; an all-blank text gives "".
std::string TrimBlanks(const std::string& S) {
  size_t first = 0, last = S.size();
  while (first < last && IsBlank(S[first])) ++first;
  while (last > first && IsBlank(S[last - 1])) --last;
  return S.substr(first, last - first);
}

// Empty parts are kept, so n delimiters always give n + 1 parts: "a||b" gives "a", "", "b", and ""
// gives one empty part.
std::vector<std::string> Split(const std::string& S, char Delimiter) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = S.find(Delimiter); at != std::string::npos; at = S.find(Delimiter, from)) {
    parts.push_back(S.substr(from, at - from));
    from = at + 1;
  }
  parts.push_back(S.substr(from));
  return parts;
}

/// The extension of a "*.ext" pattern (with its dot), empty for other patterns.
std::string PatternExtension(const std::string& Pattern) {
  // "*.txt" gives ".txt". "*.tar.gz", "*.t?t", a pattern containing a path delimiter, and "*."
  // (too short) all give "".
  if (Pattern.size() < 3 || Pattern[0] != '*' || Pattern[1] != '.') return std::string();
  const std::string ext = Pattern.substr(1);
  if (HasWildcard(ext) || ext.find('.', 1) != std::string::npos || ext.find(PathDelim) != std::string::npos)
    return std::string();
  return ext;
}

}  // namespace

// Parts are read as description/pattern pairs, and a trailing unpaired part is dropped.
// "Text|*.txt; *.md|All" gives one entry with "*.txt" and "*.md". Blank patterns are skipped, and
// no entries at all gives "All files" with "*".
std::vector<TFilterEntry> ParseFilter(const std::string& Filter) {
  std::vector<TFilterEntry> entries;
  const std::vector<std::string> parts = Split(Filter, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFilterEntry entry;
    entry.Description = parts[i];
    for (const std::string& pattern : Split(parts[i + 1], ';')) {
      std::string trimmed = TrimBlanks(pattern);
      if (!trimmed.empty()) entry.Patterns.push_back(std::move(trimmed));
    }
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) entries.push_back({"All files", {"*"}});
  return entries;
}

// Index is 1-based; anything outside 1..Count, or any index when Count is 0, becomes 1.
int32_t ValidFilterIndex(int32_t Index, size_t Count) {
  return Index >= 1 && static_cast<size_t>(Index) <= Count ? Index : 1;
}

// An empty list lets every name through. "*" and "*.*" match any name, including one without a
// dot, without calling MatchesMask.
bool MatchesAnyPattern(const std::string& Name, const std::vector<std::string>& Patterns) {
  if (Patterns.empty()) return true;
  for (const std::string& pattern : Patterns)
    if (pattern == "*" || pattern == "*.*" || MatchesMask(Name, pattern, mcIgnoreCase)) return true;
  return false;
}

bool HasWildcard(const std::string& Text) { return Text.find_first_of("*?") != std::string::npos; }

// Unless multi-select is on and the text contains a quote, the whole text is one name: a single
// pair of enclosing quotes is stripped, and "" (just the two quotes) gives no names. In
// multi-select, quoted names may contain blanks, while unquoted ones end at a blank or quote: "a
// b" c gives "a b" and "c".
std::vector<std::string> SplitTypedNames(const std::string& Text, bool MultiSelect) {
  if (!MultiSelect || Text.find('"') == std::string::npos) {
    if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"' &&
        Text.find('"', 1) == Text.size() - 1)
      return Text.size() == 2 ? std::vector<std::string>{} : std::vector<std::string>{Text.substr(1, Text.size() - 2)};
    return Text.empty() ? std::vector<std::string>{} : std::vector<std::string>{Text};
  }
  std::vector<std::string> names;
  size_t i = 0;
  while (i < Text.size()) {
    if (IsBlank(Text[i])) {
      ++i;
      continue;
    }
    size_t end = 0;
    std::string name;
    if (Text[i] == '"') {
      end = Text.find('"', i + 1);
      // An unclosed quote takes the rest of the text, and i then passes the end, so the loop
      // stops.
      if (end == std::string::npos) end = Text.size();
      name = Text.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      end = i;
      while (end < Text.size() && !IsBlank(Text[end]) && Text[end] != '"') ++end;
      name = Text.substr(i, end - i);
      i = end;
    }
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

// Each name is wrapped in quotes and separated by a space: {"a b", "c"} gives "a b" "c", which
// SplitTypedNames reads back for names without quotes.
std::string QuoteNames(const std::vector<std::string>& Names) {
  std::string text;
  for (const std::string& name : Names) {
    if (!text.empty()) text += ' ';
    text += '"' + name + '"';
  }
  return text;
}

// The result is always absolute. Empty and "." parts are dropped, and ".." removes the previous
// part but never goes above the root: "/a/./b/../c" gives "/a/c", and "/.." gives "/".
std::string NormalizePath(const std::string& Path) {
  std::vector<std::string> parts;
  for (std::string& part : Split(Path, PathDelim)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  std::string result;
  for (const std::string& part : parts) result += PathDelim + part;
  return result.empty() ? std::string(1, PathDelim) : result;
}

// A Name starting with the delimiter replaces Folder instead of being joined to it.
std::string JoinPath(const std::string& Folder, const std::string& Name) {
  if (!Name.empty() && Name[0] == PathDelim) return NormalizePath(Name);
  return NormalizePath(Folder + PathDelim + Name);
}

std::string ApplyDefaultExt(const std::string& Name, const std::vector<std::string>& FilterPatterns,
                            const std::string& DefaultExt) {
  // Nothing is added when DefaultExt is empty or the name already has an extension. The filter's
  // "*.ext" wins: "notes" with {"*.txt"} and "csv" gives "notes.txt", while with {"*"} it gives
  // "notes.csv".
  if (DefaultExt.empty() || !ExtractFileExt(ExtractFileName(Name)).empty()) return Name;
  std::string ext = FilterPatterns.empty() ? std::string() : PatternExtension(FilterPatterns.front());
  if (ext.empty()) ext = DefaultExt[0] == '.' ? DefaultExt : "." + DefaultExt;
  // An extension never leads into another folder.
  if (ext == "." || ext.find(PathDelim) != std::string::npos) return Name;
  return Name + ext;
}

// Control bytes and DEL become '?'; bytes of 128 and above are kept, so UTF-8 names still show.
std::string DisplayText(const std::string& Name) {
  std::string shown = Name;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

// 1500 bytes: whole 1, rest 500, tenths 15, remainder 0, giving "1.5 kB". 1250: tenths 12,
// remainder exactly half, 12 is even and stays, giving "1.2 kB"; 1350 rounds from 13 to 14, giving
// "1.4 kB".
std::string FormatFileSize(int64_t Size) {
  if (Size < 0) Size = 0;
  if (Size == 1) return "1 byte";
  if (Size < 1000) return std::to_string(Size) + " bytes";
  static const char* const units[] = {"kB", "MB", "GB"};
  const auto size = static_cast<uint64_t>(Size);
  uint64_t unit = 1000;
  for (size_t u = 0;; ++u, unit *= 1000) {
    // Tenths of the unit, rounded half to even.
    const uint64_t whole = size / unit, rest = size % unit;
    uint64_t tenths = whole * 10 + rest * 10 / unit;
    const uint64_t remainder = rest * 10 % unit;
    if (2 * remainder > unit || (2 * remainder == unit && tenths % 2 == 1)) ++tenths;
    // 1000.0 or more of a unit moves to the next one, except for GB: 999950 bytes rounds to 10000
    // tenths of kB, then becomes 10 tenths of MB, giving "1.0 MB".
    if (tenths >= 10000 && u + 1 < std::size(units)) continue;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + units[u];
  }
}

// A time that FormatDateTime cannot convert is shown as an empty string rather than raising an
// error.
std::string FormatFileTime(TDateTime Time) {
  try {
    return FormatDateTime("yyyy-mm-dd hh:nn", Time);
  } catch (const EConvertError&) {
    return std::string();
  }
}

}  // namespace vexa::dialogs_detail
