#pragma once
// The edit formats of the report list's columns: "[" type "]" "[" width "]"
// rest. The list's DefaultValue and the view's row editor read them here.
//
//   type   one letter, optionally after "#" (read-only) and, for "c" and "l",
//          followed by ":" and the number of drop-down lines; "d" is followed
//          by the date/time display format. Letters: c (combo box), l
//          (drop-down list), d (date/time picker), e f h i (numeric field,
//          itDynamic, itFloat, itHex, itInt), s (text); an unknown letter is s.
//   width  pixels of the editor; missing or below 1 gives 200.
//   rest   the default of an empty cell: for c and l the first item of the
//          "|"-separated list; for e f h i containing "rix" (any case) the
//          row number with n decimals (e, f), n hex digits (h, n 1..16) or n
//          decimal digits (i), n read from the fourth character of rest; for
//          s containing "$pwd$" (any case) a new password whose length is
//          read from the sixth character. A format without a bracketed type
//          is a text field whose whole text is the default.
//
// Counts are read by ReadFormatInteger and limited (decimals, digits and
// password lengths 0..255); every default is cut to 255 bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::replist_detail {

/// Width of an editor whose format gives none.
inline constexpr int32_t kDefaultEditorWidth = 200;
/// Largest count of decimals, digits or password characters a default uses.
inline constexpr int32_t kMaxDefaultCount = 255;

/// A parsed edit format.
struct TEditFormat {
  bool HasType = false;     ///< a bracketed type was found
  char Type = 's';          ///< c, l, d, e, f, h, i or s (lower case)
  bool ReadOnly = false;    ///< "#" before the letter
  int32_t ListLines = 0;    ///< ":n" after c or l; 0 when absent
  std::string DateFormat;   ///< the text after "d" in the type
  int32_t Width = kDefaultEditorWidth;
  std::string Rest;         ///< the whole format when it has no type
};

/// The integer reader of the formats: from the 0-based position Pos, blanks
/// are skipped, one "+" or "-" is taken and the digits up to the first other
/// character; the value saturates at the int32 range. 0 when there is no
/// digit or Pos lies beyond the text.
int32_t ReadFormatInteger(std::string_view S, size_t Pos);

/// Parses a format. A missing "]" of the type bracket makes the whole text a
/// format without type; a missing "]" of the width bracket leaves the width
/// at its default and the rest begins with that "[".
TEditFormat ParseEditFormat(std::string_view Format);

/// The items of a c or l format's rest, each ended by "|" (a missing final
/// "|" is supplied; an empty rest has none).
std::vector<std::string> FormatItems(std::string_view Rest);

/// The default of an empty cell in row Row ("" for a read-only format).
std::string FormatDefault(const TEditFormat& Format, int32_t Row);

}  // namespace vexa::replist_detail
