// Report list: the edit formats of the columns and the defaults they give.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "controls/internal/Vexa_NumIO_text.h"
#include "controls/internal/Vexa_replist_format.h"
#include "controls/Vexa_replist.h"
#include "fundora/Vexa_filesys.h"
#include "fundora/Vexa_stringl.h"
#include "platform/Vexa_strutils.h"

namespace vexa::replist_detail {

namespace {

// Turns a column's edit format into a TEditFormat and derives the default text a new cell of that
// column gets. A format is an optional "[type]" (a leading '#' makes it read-only; "c:n" and "l:n"
// carry a line count, 'd' a date format), an optional "[width]" right after it, and the rest.
// ParseEditFormat feeds FormatDefault, which reads counts out of Rest with ReadFormatInteger.
// FormatItems splits a rest at its bars, and every default is cut to the cell capacity.
bool ContainsIgnoringCase(std::string_view Text, const std::string& LowerWord) {
  return LowerCase(std::string(Text)).find(LowerWord) != std::string::npos;
}

/// The row number for the "rix" defaults of the numeric types.
std::string RowNumberText(char Type, int32_t Row, int32_t n) {
  // 'h' writes Row in base 16 with between 1 and 16 digits. 'e' and 'f' pass the count, clamped to
  // 0..kMaxDefaultCount, to WriteFixed.
  switch (Type) {
    case 'e':
    case 'f': return numio_detail::WriteFixed(Row, std::clamp(n, 0, kMaxDefaultCount));
    case 'h': return numio_detail::WriteDigits(Row, 16, std::clamp(n, 1, 16));
    default: break;
  }
  // 'i': n decimal digits, zero-padded after the sign
  std::string Digits = numio_detail::WriteDecimalInteger(Row);
  // The sign is taken off so that the zeros go between the sign and the digits: Row -7 with n 3
  // gives "-007".
  const bool Negative = !Digits.empty() && Digits[0] == '-';
  if (Negative) {
    Digits.erase(0, 1);
  }
  // A negative count pads nothing. A number already longer than n is never cut.
  const auto Wanted = static_cast<size_t>(std::clamp(n, 0, kMaxDefaultCount));
  if (Digits.size() < Wanted) {
    Digits.insert(0, Wanted - Digits.size(), '0');
  }
  return Negative ? "-" + Digits : Digits;
}

}  // namespace

// Skips blanks from Pos, then reads an optional sign and then digits up to the first non-digit. No
// digits at all reads as 0.
int32_t ReadFormatInteger(std::string_view S, size_t Pos) {
  while (Pos < S.size() && S[Pos] == ' ') {
    ++Pos;
  }
  bool Negative = false;
  if (Pos < S.size() && (S[Pos] == '+' || S[Pos] == '-')) {
    Negative = S[Pos] == '-';
    ++Pos;
  }
  int64_t Value = 0;
  // The limit is one past the int32 maximum, so "-2147483648" reads exactly. "+99999999999"
  // saturates at 2147483648 and is then clamped to 2147483647.
  constexpr int64_t Limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9'; ++Pos) {
    Value = std::min(Value * 10 + (S[Pos] - '0'), Limit);  // saturates, never overflows
  }
  Value = Negative ? -Value : Value;
  return static_cast<int32_t>(
      std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

TEditFormat ParseEditFormat(std::string_view Format) {
  TEditFormat F;
  // Only a format that begins with '[' and holds a ']' has a type. Anything else, such as "abc" or
  // "[i", becomes Rest in full with HasType false.
  const size_t TypeEnd = Format.empty() || Format[0] != '[' ? std::string_view::npos : Format.find(']');
  if (TypeEnd == std::string_view::npos) {
    F.Rest = std::string(Format);
    return F;
  }
  F.HasType = true;
  std::string_view Type = Format.substr(1, TypeEnd - 1);
  if (!Type.empty() && Type[0] == '#') {
    F.ReadOnly = true;
    Type.remove_prefix(1);
  }
  // The letter is lowercased, so "[I]" equals "[i]". Empty brackets, "[#]" and unknown letters all
  // give 's'.
  const char Letter = Type.empty() ? 's' : LowerCase(std::string(1, Type[0]))[0];
  F.Type = std::string_view("cldefhis").find(Letter) == std::string_view::npos ? 's' : Letter;
  // "[c:5]" gives 5 list lines. A negative count becomes 0.
  if ((F.Type == 'c' || F.Type == 'l') && Type.size() > 1 && Type[1] == ':') {
    F.ListLines = std::max(ReadFormatInteger(Type, 2), 0);
  } else if (F.Type == 'd' && !Type.empty()) {
    F.DateFormat = std::string(Type.substr(1));
  }
  std::string_view After = Format.substr(TypeEnd + 1);
  // A width bracket counts only when it directly follows the type bracket. Otherwise it stays in
  // Rest.
  const size_t WidthEnd = After.empty() || After[0] != '[' ? std::string_view::npos : After.find(']');
  if (WidthEnd != std::string_view::npos) {
    const int32_t Width = ReadFormatInteger(After.substr(1, WidthEnd - 1), 0);
    // A width below 1, or one that cannot be read (which reads as 0), falls back to
    // kDefaultEditorWidth.
    F.Width = Width < 1 ? kDefaultEditorWidth : Width;
    After.remove_prefix(WidthEnd + 1);
  }
  F.Rest = std::string(After);
  return F;
}

// An empty rest gives no items. "a||b" gives "a", "", "b". A trailing bar adds nothing: "a|" gives
// just "a".
std::vector<std::string> FormatItems(std::string_view Rest) {
  std::vector<std::string> Items;
  size_t Pos = 0;
  while (Pos < Rest.size()) {
    const size_t Bar = Rest.find('|', Pos);
    const size_t End = Bar == std::string_view::npos ? Rest.size() : Bar;
    Items.emplace_back(Rest.substr(Pos, End - Pos));
    Pos = End + 1;
  }
  return Items;
}

std::string FormatDefault(const TEditFormat& Format, int32_t Row) {
  // Read-only columns get an empty default whatever their rest says.
  if (Format.ReadOnly) {
    return "";
  }
  std::string Default = Format.Rest;
  if (!Format.HasType) {
    return CutToCapacity(Default, kRLCellCapacity);
  }
  switch (Format.Type) {
    case 'c':
    // List types default to their first item: "x|y" gives "x". A rest without a bar is kept whole.
    case 'l': Default = Default.substr(0, Default.find('|')); break;
    case 'e':
    case 'f':
    case 'h':
    case 'i':
      // "rix" is found anywhere and in any case, but the count is always read from position 3 of
      // Rest. For example, "rix4" in an 'i' column at row 12 gives "0012".
      if (ContainsIgnoringCase(Default, "rix")) {
        Default = RowNumberText(Format.Type, Row, ReadFormatInteger(Format.Rest, 3));
      }
      break;
    case 's':
      // As with "rix", the length is read from position 5, just past "$pwd$": "$pwd$12" asks for a
      // 12-character password.
      if (ContainsIgnoringCase(Default, "$pwd$")) {
        Default = InventPassword(std::clamp(ReadFormatInteger(Format.Rest, 5), 0, kMaxDefaultCount));
      }
      break;
    default: break;
  }
  return CutToCapacity(Default, kRLCellCapacity);
}

}  // namespace vexa::replist_detail
