// The date reader of the date-time picker's display formats, the inverse of
// FormatPickerDateTime.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Vexa_dateutils.h"

namespace vexa {

namespace {

// Result codes of ScanPickerDateTime: -1 when the text does not follow the format, -2 when it does
// but the fields make no valid date or time.
constexpr int32_t kMismatch = -1;
constexpr int32_t kImpossible = -2;

char AsciiLower(char Ch) { return Ch >= 'A' && Ch <= 'Z' ? static_cast<char>(Ch - 'A' + 'a') : Ch; }

bool StartsWithNoCase(std::string_view Text, size_t Pos, std::string_view Word) {
  // An empty Word never matches. FPos only moves past characters that have been matched, so Pos
  // never exceeds Text.size() and the subtraction cannot wrap.
  if (Word.empty() || Text.size() - Pos < Word.size()) return false;
  for (size_t i = 0; i < Word.size(); ++i)
    if (AsciiLower(Text[Pos + i]) != AsciiLower(Word[i])) return false;
  return true;
}

/// The fields read so far, with the values of a format that lacks them.
struct TFields {
  // 1899-12-30 00:00 is the epoch, so a format with no date or time fields encodes to 0.
  int32_t Year = 1899, Month = 12, Day = 30, Hour = 0, Min = 0, Sec = 0;
  bool TwelveHour = false;  // the hour came from h or hh
  int32_t Half = -1;        // -1 no marker, 0 am, 1 pm
};

/// Reads the text against the format, field by field.
class TPickerScanner {
public:
  TPickerScanner(std::string_view Text, std::string_view Format) : FText(Text), FFormat(Format) {}

  bool Scan(TFields& F) {
    size_t i = 0;
    while (i < FFormat.size()) {
      const char c = FFormat[i];
      // "''" outside quotes stands for one literal quote. It must be checked before the
      // quoted-text branch, which would otherwise treat it as an empty quoted span.
      if (c == '\'' && i + 1 < FFormat.size() && FFormat[i + 1] == '\'') {
        if (!Literal('\'')) return false;
        i += 2;
        continue;
      }
      if (c == '\'') {
        if (!Quoted(i)) return false;
        continue;
      }
      // Counts the run of equal letters, so "yyyy" becomes one field of count 4. Characters that
      // are not field letters are still matched one at a time.
      size_t run = 0;
      while (i + run < FFormat.size() && FFormat[i + run] == c) ++run;
      if (IsFieldLetter(c)) {
        if (!Field(F, c, static_cast<int32_t>(run))) return false;
        i += run;
      } else {
        if (!Literal(c)) return false;
        ++i;
      }
    }
    // Trailing unread text is a mismatch. "1/2/2024x" fails with format "M/d/yyyy".
    return FPos == FText.size();
  }

private:
  static bool IsFieldLetter(char C) {
    return C == 'y' || C == 'M' || C == 'd' || C == 'H' || C == 'h' || C == 'm' || C == 's' || C == 't';
  }

  bool Literal(char C) {
    if (FPos >= FText.size() || FText[FPos] != C) return false;
    ++FPos;
    return true;
  }

  /// Quoted format text from the quote at i: up to the closing quote, "''"
  /// one quote; an unclosed quote runs to the end.
  bool Quoted(size_t& i) {
    ++i;
    while (i < FFormat.size()) {
      if (FFormat[i] != '\'') {
        if (!Literal(FFormat[i++])) return false;
      } else if (i + 1 < FFormat.size() && FFormat[i + 1] == '\'') {
        if (!Literal('\'')) return false;
        i += 2;
      } else {
        ++i;
        return true;
      }
    }
    return true;
  }

  /// MinDigits..MaxDigits decimal digits.
  bool Number(int32_t MinDigits, int32_t MaxDigits, int32_t& Value) {
    int32_t digits = 0;
    Value = 0;
    // Reads greedily up to MaxDigits. With format "Md", "125" gives month 12 and day 5.
    while (digits < MaxDigits && FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
      Value = Value * 10 + (FText[FPos] - '0');
      ++FPos;
      ++digits;
    }
    return digits >= MinDigits;
  }

  /// The longest of the names 1..12 (or 1..7) that the text continues with.
  bool Name(const char* const* Names, int32_t Count, int32_t& Index) {
    // Takes the longest name that matches. FPos stays put and the call fails when no name matches.
    size_t best = 0;
    for (int32_t n = 1; n <= Count; ++n) {
      const std::string_view name = Names[n];
      if (name.size() > best && StartsWithNoCase(FText, FPos, name)) {
        best = name.size();
        Index = n;
      }
    }
    FPos += best;
    return best > 0;
  }

  bool Marker(int32_t Count, int32_t& Half) {
    const std::string_view am = Count == 1 ? "a" : "am", pm = Count == 1 ? "p" : "pm";
    if (StartsWithNoCase(FText, FPos, am)) Half = 0;
    else if (StartsWithNoCase(FText, FPos, pm)) Half = 1;
    else return false;
    // The am and pm markers have equal length, so advancing by am.size() is right for either.
    FPos += am.size();
    return true;
  }

  bool Field(TFields& F, char Letter, int32_t Count) {
    int32_t unused = 0;
    switch (Letter) {
      case 'y':
        // Three or more y's need exactly four digits.
        if (Count >= 3) return Number(4, 4, F.Year);
        if (!Number(1, 2, F.Year)) return false;
        // One or two digits always give 0..99. Expanding reads the clock through Date(), which can
        // raise EConvertError.
        F.Year = ExpandTwoDigitYear(F.Year);
        return true;
      case 'M':
        if (Count >= 4) return Name(LongMonthNames, 12, F.Month);
        if (Count == 3) return Name(ShortMonthNames, 12, F.Month);
        return Number(1, 2, F.Month);
      case 'd':
        // The weekday name is consumed but never compared with the date.
        if (Count >= 4) return Name(LongDayNames, 7, unused);
        if (Count == 3) return Name(ShortDayNames, 7, unused);
        return Number(1, 2, F.Day);
      // When both H and h appear, the one read last decides the hour's clock.
      case 'H': F.TwelveHour = false; return Number(1, 2, F.Hour);
      case 'h': F.TwelveHour = true; return Number(1, 2, F.Hour);
      case 'm': return Number(1, 2, F.Min);
      case 's': return Number(1, 2, F.Sec);
      case 't': return Marker(Count >= 2 ? 2 : 1, F.Half);
      default: return false;
    }
  }

  std::string_view FText;
  std::string_view FFormat;
  size_t FPos = 0;
};

}  // namespace

int32_t ScanPickerDateTime(const std::string& Text, const std::string& Format, TDateTime& Value) {
  TFields fields;
  TPickerScanner scanner(Text, Format.empty() ? std::string_view("M/d/yyyy") : std::string_view(Format));
  if (!scanner.Scan(fields)) return kMismatch;
  int32_t hour = fields.Hour;
  // The hour is converted only when h is combined with a marker. h with no marker keeps the hour
  // as read. Examples: 12 am → 0, 12 pm → 12, 3 pm → 15, and 0 with a marker returns -2.
  if (fields.TwelveHour && fields.Half >= 0) {
    if (hour < 1 || hour > 12) return kImpossible;
    hour = hour % 12 + (fields.Half == 1 ? 12 : 0);
  }
  TDateTime result = 0;
  // Milliseconds are always 0. TryEncodeDateTime rejects values such as 31 February or 24:00, and
  // Value keeps its old value.
  if (!TryEncodeDateTime(fields.Year, fields.Month, fields.Day, hour, fields.Min, fields.Sec, 0, result))
    return kImpossible;
  Value = result;
  return 0;
}

}  // namespace vexa
