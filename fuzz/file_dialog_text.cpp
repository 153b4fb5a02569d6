// The text rules of the file dialogs (platform/ui/internal/Vexa_dialogtext.h),
// without a form and without the file system.
// Input: one option byte (bit 0 multi-selection, bits 1-7 a filter index),
// then the Filter text up to the first zero byte, then the typed text.
// Contract:
// - the Filter gives at least one entry; patterns are not empty, hold no
//   '|' or ';' and have no blank at either end; a valid index stays, any
//   other becomes 1; every name matches the patterns of an entry that has
//   none, "*" or "*.*";
// - typed names are never empty; without multi-selection there is at most
//   one, equal to the text or the text without its outer quotes; with it,
//   names hold no double quote and quoting them gives them back;
// - joined and normalised paths are absolute, without empty, "." or ".."
//   parts and without a final delimiter (except "/"); normalising again
//   changes nothing;
// - the default extension only appends, and only to a name without one;
// - shown texts keep their length and hold no control character; sizes
//   end in their unit.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzContract.h"
#include "platform/Vexa_fileutils.h"
#include "platform/ui/internal/Vexa_dialogtext.h"

using namespace vexa;
using namespace vexa::fuzz;
using namespace vexa::dialogs_detail;

namespace {

std::string Quoted(const std::string& S) { return "'" + (S.size() > 80 ? S.substr(0, 80) + "..." : S) + "'"; }

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

void CheckFilter(const std::string& Filter, int32_t Index, const std::string& Name) {
  const std::vector<TFilterEntry> entries = ParseFilter(Filter);
  Require(!entries.empty(), "ParseFilter: no entry for " + Quoted(Filter));
  for (const TFilterEntry& e : entries) {
    for (const std::string& p : e.Patterns)
      Require(!p.empty() && p.find_first_of("|;") == std::string::npos && !IsBlank(p.front()) && !IsBlank(p.back()),
              "ParseFilter: pattern " + Quoted(p));
    const bool everything = e.Patterns.empty() || e.Patterns.front() == "*" || e.Patterns.front() == "*.*";
    const bool matches = MatchesAnyPattern(Name, e.Patterns);
    if (everything) Require(matches, "MatchesAnyPattern: " + Quoted(Name) + " refused by an all-names entry");
  }
  const int32_t valid = ValidFilterIndex(Index, entries.size());
  Require(valid >= 1 && static_cast<size_t>(valid) <= entries.size(), "ValidFilterIndex out of range");
  if (Index >= 1 && static_cast<size_t>(Index) <= entries.size()) Require(valid == Index, "ValidFilterIndex moved");
  else Require(valid == 1, "ValidFilterIndex: an invalid index did not become 1");
}

void CheckNames(const std::string& Text, bool Multi) {
  const std::vector<std::string> names = SplitTypedNames(Text, Multi);
  for (const std::string& n : names) Require(!n.empty(), "SplitTypedNames: an empty name from " + Quoted(Text));
  if (!Multi) {
    Require(names.size() <= 1, "SplitTypedNames: several names without multi-selection");
    if (!names.empty())
      Require(names[0] == Text || "\"" + names[0] + "\"" == Text, "SplitTypedNames: " + Quoted(names[0]));
    else
      Require(Text.empty() || Text == "\"\"", "SplitTypedNames: no name from " + Quoted(Text));
    return;
  }
  for (const std::string& n : names)
    if (Text.find('"') != std::string::npos) Require(n.find('"') == std::string::npos, "SplitTypedNames: a quote kept");
  if (Text.find('"') != std::string::npos)
    Require(SplitTypedNames(QuoteNames(names), true) == names, "QuoteNames: no round trip for " + Quoted(Text));
}

void CheckPath(const std::string& Path) {
  Require(!Path.empty() && Path[0] == '/', "path not absolute: " + Quoted(Path));
  Require(Path == "/" || Path.back() != '/', "path with a final delimiter: " + Quoted(Path));
  size_t from = 1;
  while (Path != "/" && from <= Path.size()) {
    const size_t end = std::min(Path.find('/', from), Path.size());
    const std::string part = Path.substr(from, end - from);
    Require(!part.empty() && part != "." && part != "..", "path part " + Quoted(part) + " in " + Quoted(Path));
    from = end + 1;
  }
  Require(NormalizePath(Path) == Path, "NormalizePath not idempotent on " + Quoted(Path));
}

void CheckPathsAndExtension(const std::string& Text, const std::vector<std::string>& Patterns) {
  CheckPath(NormalizePath(Text));
  const std::string joined = JoinPath("/data/folder", Text);
  CheckPath(joined);
  for (const std::string& ext : {std::string(), std::string("txt"), std::string(".csv")}) {
    const std::string with = ApplyDefaultExt(joined, Patterns, ext);
    Require(with.compare(0, joined.size(), joined) == 0, "ApplyDefaultExt: more than an appended extension");
    if (with != joined) {
      Require(!ext.empty() && ExtractFileExt(ExtractFileName(joined)).empty(),
              "ApplyDefaultExt: an extension added where none belongs: " + Quoted(with));
      Require(!ExtractFileExt(ExtractFileName(with)).empty(), "ApplyDefaultExt: no extension added");
    }
  }
}

void CheckShownTexts(const std::string& Text) {
  const std::string shown = DisplayText(Text);
  Require(shown.size() == Text.size(), "DisplayText changed the length");
  for (const char c : shown)
    Require(static_cast<unsigned char>(c) >= 32 && c != 127, "DisplayText kept a control character");
  uint64_t bits = 0;  // the first eight bytes as a size, any sign
  for (size_t i = 0; i < Text.size() && i < 8; ++i) bits = bits * 256 + static_cast<unsigned char>(Text[i]);
  for (const int64_t s : {static_cast<int64_t>(bits), static_cast<int64_t>(~bits), static_cast<int64_t>(bits >> 20)}) {
    const std::string t = FormatFileSize(s);
    const auto endsWith = [&t](const std::string& End) {
      return t.size() >= End.size() && t.compare(t.size() - End.size(), End.size(), End) == 0;
    };
    Require(endsWith(" bytes") || endsWith(" byte") || endsWith(" kB") || endsWith(" MB") || endsWith(" GB"),
            "FormatFileSize: " + t);
  }
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  if (Size == 0) return 0;
  const uint8_t options = Data[0];
  const std::string rest = Bytes(Data + 1, Size - 1);
  const size_t zero = rest.find('\0');
  const std::string filter = rest.substr(0, zero);
  const std::string typed = zero == std::string::npos ? rest : rest.substr(zero + 1);
  const bool multi = (options & 1) != 0;
  const auto index = static_cast<int32_t>(options >> 1) - 8;  // also below 1

  CheckFilter(filter, index, typed);
  const std::vector<TFilterEntry> entries = ParseFilter(filter);
  const std::vector<std::string>& patterns = entries[static_cast<size_t>(ValidFilterIndex(index, entries.size())) - 1].Patterns;
  CheckNames(typed, multi);
  for (const std::string& name : SplitTypedNames(typed, multi)) {
    CheckPathsAndExtension(name, patterns);
    for (const TFilterEntry& e : entries) (void)MatchesAnyPattern(name, e.Patterns);
  }
  CheckPathsAndExtension(typed, patterns);
  CheckShownTexts(typed);
  return 0;
}
