// TReportListView: filtering rows by an expression (plain text, Boolean
// terms or a POSIX regular expression) and sorting enabled rows first.

#include <regex.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Vexa_replist.h"

namespace vexa {

namespace {

/// Expressions longer than this match every row.
constexpr size_t kMaxFilterLength = 1024;

// Only A to Z are folded. Every other byte, including the bytes of multi-byte UTF-8 characters, is
// copied unchanged.
std::string AsciiLower(std::string_view Text) {
  std::string lower(Text);
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return lower;
}

/// One term of a Boolean alternative: a word or quoted phrase, maybe negated.
struct TTerm {
  std::string Text;
  bool Negated = false;
};

/// Alternatives split at "|", each a list of blank-separated terms; "-"
/// before a term negates it, quotes make a phrase of blanks and words.
std::vector<std::vector<TTerm>> ParseBoolean(const std::string& Expression) {
  // The parser starts with one alternative, so the terms before the first "|" have a list to go
  // into.
  std::vector<std::vector<TTerm>> alternatives(1);
  size_t i = 0;
  while (i < Expression.size()) {
    const char ch = Expression[i];
    if (ch == '|') {
      alternatives.emplace_back();
      ++i;
    } else if (ch == ' ' || ch == '\t') {
      ++i;
    } else {
      TTerm term;
      // A "-" followed by a blank leaves an empty term, which is dropped below.
      if (ch == '-') {
        term.Negated = true;
        ++i;
      }
      // A quote without a closing quote takes the rest of the expression. For example, a -"b c"|d
      // parses as [a, not "b c"] or [d].
      if (i < Expression.size() && Expression[i] == '"') {
        const size_t close = Expression.find('"', i + 1);
        const size_t end = close == std::string::npos ? Expression.size() : close;
        term.Text = Expression.substr(i + 1, end - i - 1);
        i = close == std::string::npos ? end : end + 1;
      } else {
        // An unquoted word ends at a blank, a tab or a "|".
        const size_t end = Expression.find_first_of(" \t|", i);
        const size_t stop = end == std::string::npos ? Expression.size() : end;
        term.Text = Expression.substr(i, stop - i);
        i = stop;
      }
      if (!term.Text.empty()) alternatives.back().push_back(term);
    }
  }
  // Empty alternatives, as in "a||b" or a trailing "|", are removed so they cannot match every
  // text.
  std::erase_if(alternatives, [](const auto& Terms) { return Terms.empty(); });
  return alternatives;
}

/// Tests cell texts against a filter expression of one mode.
class TRowMatcher {
public:
  TRowMatcher(const std::string& Expression, bool IgnoreCase, TFilterMode Mode)
      : FIgnoreCase(IgnoreCase), FMode(Mode) {
    // FMatchesAll starts true, so an empty or overlong expression leaves every row matching.
    if (Expression.empty() || Expression.size() > kMaxFilterLength) return;
    switch (Mode) {
      case fmSimple:
        FNeedle = IgnoreCase ? AsciiLower(Expression) : Expression;
        FMatchesAll = false;
        break;
      case fmBoolean:
        FAlternatives = ParseBoolean(IgnoreCase ? AsciiLower(Expression) : Expression);
        // A Boolean expression that yields no terms matches every row.
        FMatchesAll = FAlternatives.empty();
        break;
      case fmGrep: {
        auto compiled = std::make_unique<regex_t>();
        // REG_NOSUB is used because only whether a cell matches is needed, not where.
        const int flags = REG_EXTENDED | REG_NOSUB | (IgnoreCase ? REG_ICASE : 0);
        // If compilation fails, FMatchesAll stays true and FRegex stays empty, so every row
        // matches.
        if (regcomp(compiled.get(), Expression.c_str(), flags) == 0) {
          FRegex = std::move(compiled);
          FMatchesAll = false;
        }
        break;
      }
    }
  }
  ~TRowMatcher() {
    if (FRegex) regfree(FRegex.get());
  }
  // Copying is deleted because the matcher owns the compiled regex_t and frees it in the
  // destructor.
  TRowMatcher(const TRowMatcher&) = delete;
  TRowMatcher& operator=(const TRowMatcher&) = delete;

  bool MatchesAll() const { return FMatchesAll; }

  /// Plain text and regular expressions match when one cell does; a
  /// Boolean expression reads the cells together (one per line).
  bool Matches(const std::vector<std::string>& Cells) const {
    if (FMatchesAll) return true;
    if (FMode != fmBoolean)
      return std::any_of(Cells.begin(), Cells.end(), [this](const std::string& Cell) { return MatchesCell(Cell); });
    // Because the cells are joined, a row matches "alice -bob" when one cell contains alice and no
    // cell contains bob.
    std::string joined;
    for (const std::string& cell : Cells) joined += cell + '\n';
    return MatchesCell(joined);
  }

private:
  bool MatchesCell(const std::string& Cell) const {
    // regexec returns 0 on a match.
    if (FMode == fmGrep) return regexec(FRegex.get(), Cell.c_str(), 0, nullptr, 0) == 0;
    // The needle and the terms were folded in the constructor, so only the cell needs folding
    // here.
    const std::string text = FIgnoreCase ? AsciiLower(Cell) : Cell;
    if (FMode == fmSimple) return text.find(FNeedle) != std::string::npos;
    return std::any_of(FAlternatives.begin(), FAlternatives.end(), [&](const std::vector<TTerm>& Terms) {
      return std::all_of(Terms.begin(), Terms.end(), [&](const TTerm& T) {
        // Comparing with Negated inverts a negated term: it holds when its text is absent.
        return (text.find(T.Text) != std::string::npos) != T.Negated;
      });
    });
  }

  bool FIgnoreCase;
  TFilterMode FMode;
  bool FMatchesAll = true;
  std::string FNeedle;
  std::vector<std::vector<TTerm>> FAlternatives;
  std::unique_ptr<regex_t> FRegex;
};

// Internal is the matcher's result and Handler is the OnBeforeFilter result. An operator outside
// the listed ones keeps Internal.
bool Combine(bool Internal, bool Handler, TLogicOp Op) {
  switch (Op) {
    case loAnd: return Internal && Handler;
    case loOr: return Internal || Handler;
    case loXor: return Internal != Handler;
    case loAndNot: return Internal && !Handler;
    case loOrNot: return Internal || !Handler;
    case loXorNot: return Internal != !Handler;
  }
  return Internal;
}

/// The cell order of the string array: ASCII letters folded, then raw bytes.
int CompareCells(const std::string& A, const std::string& B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const auto fold = [](char Ch) {
      const auto u = static_cast<unsigned char>(Ch);
      return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    };
    const int a = fold(A[i]), b = fold(B[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  // When the folded texts are equal, the shorter text sorts first.
  if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
  // Equal-length texts that differ only in letter case are ordered by raw bytes. For example,
  // "ABC" sorts before "abc".
  return A.compare(B) < 0 ? -1 : (A == B ? 0 : 1);
}

}  // namespace

void TReportListView::FilterAndSort(const std::string& FilterExp, std::span<const int32_t> FilterColumns,
                                    bool IgnoreCase, TFilterMode FilterMode, int32_t SortColumn, bool Ascending) {
  std::vector<int32_t> columns;
  for (const int32_t c : FilterColumns)
    if (ValidCol(c)) columns.push_back(c);
  // An empty FilterColumns means all columns. If every listed column is invalid, columns stays
  // empty, and a plain or grep expression then matches no row.
  if (FilterColumns.empty())
    for (int32_t c = 1; c <= NrOfColumns(); ++c) columns.push_back(c);
  const TRowMatcher matcher(FilterExp, IgnoreCase, FilterMode);
  // self turns false if a handler destroys the control. The loop then returns without touching any
  // member.
  const TControlRef self(this);
  std::vector<std::string> cells;
  {
    const TBulk bulk(*this);
    for (int32_t r = 1; r <= NrOfRows(); ++r) {
      cells.clear();
      for (const int32_t c : columns) cells.push_back(FData->Elem(c, r));
      bool found = matcher.Matches(cells);
      if (OnBeforeFilter) {
        bool handlerFound = false;
        // The handler starts with loOr and false, so one that changes nothing leaves the matcher's
        // result as it is.
        TLogicOp combine = loOr;
        OnBeforeFilter(this, r, handlerFound, combine);
        if (!self) return;
        found = Combine(found, handlerFound, combine);
      }
      // Rows that do not match are marked disabled rather than removed.
      SetRowBit(r, kRLRowDisabled, !found);
    }
  }
  SelectedChanged();
  // The sort puts the enabled, matching rows first, with no second key.
  if (self) SortEnabledState(SortColumn, -1, Ascending);
}

void TReportListView::SortEnabledState(int32_t SortColumn1, int32_t SortColumn2, bool Ascending) {
  // Column 0 is accepted as a key. Any value outside 0 to NrOfColumns means no key.
  const bool key1 = SortColumn1 >= 0 && SortColumn1 <= NrOfColumns();
  const bool key2 = SortColumn2 >= 0 && SortColumn2 <= NrOfColumns();
  const TRLData& data = *FData;
  const auto ordered = [&](int32_t c, int32_t a, int32_t b) {
    const int cmp = CompareCells(data.StoredCell(c, a), data.StoredCell(c, b));
    return Ascending ? cmp : -cmp;
  };
  const auto enabled = [&](int32_t r) { return (data.RowAttrib(r) & kRLRowDisabled) == 0; };
  {
    const TBulk bulk(*this);
    FData->SortRows([&](int32_t A, int32_t B) {
      // Enabled rows always come before disabled ones. Within each group the keys decide.
      if (enabled(A) != enabled(B)) return enabled(A);
      if (key1)
        if (const int cmp = ordered(SortColumn1, A, B); cmp != 0) return cmp < 0;
      if (key2)
        if (const int cmp = ordered(SortColumn2, A, B); cmp != 0) return cmp < 0;
      // Rows whose keys are all equal compare as not less, which keeps the ordering strict.
      return false;
    });
    // The recorded keys are -1 where no key was used.
    FData->RememberSort(key1 ? SortColumn1 : -1, key2 ? SortColumn2 : -1, Ascending, Ascending);
  }
  Changed();
}

}  // namespace vexa
