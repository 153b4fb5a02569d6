/*
 * Implements ASCII-only case mapping, trimming, case-insensitive comparison, 1-based substring
 * search and a tolerant UTF-8 decoder over byte strings. The private helpers UpperAscii,
 * LowerAscii and IsBlankOrControl are shared by the public functions, so no byte above 0x7F is
 * ever changed or treated as a blank.
 */
#include "platform/Vexa_strutils.h"

#include <algorithm>

namespace vexa {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Compared as unsigned bytes: UTF-8 lead and continuation bytes are not blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string UpperCase(const std::string& S) {
  std::string result = S;
  std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
  return result;
}

std::string LowerCase(const std::string& S) {
  std::string result = S;
  std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
  return result;
}

std::string TrimLeft(const std::string& S) {
  const auto first = std::find_if_not(S.begin(), S.end(), IsBlankOrControl);
  return std::string(first, S.end());
}

std::string TrimRight(const std::string& S) {
  const auto last = std::find_if_not(S.rbegin(), S.rend(), IsBlankOrControl);
  // last.base() points just past the last kept byte; when S is all blanks it equals begin(), which
  // gives an empty string.
  return std::string(S.begin(), last.base());
}

std::string Trim(const std::string& S) { return TrimLeft(TrimRight(S)); }

bool SameText(const std::string& A, const std::string& B) {
  // The size check comes first because std::equal with three iterators reads as many bytes of B as
  // A has.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

int32_t Pos(const std::string& SubStr, const std::string& S) {
  if (SubStr.empty()) return 0;
  const size_t at = S.find(SubStr);
  // Positions beyond the int32_t range cannot be reported; such strings (over
  // 2 GB) are treated as not containing SubStr there.
  if (at == std::string::npos || at >= static_cast<size_t>(INT32_MAX)) return 0;
  // find is 0-based, so "b" in "abc" is found at 1 and reported as 2.
  return static_cast<int32_t>(at + 1);
}

std::vector<uint32_t> DecodeUtf8(const std::string& Text) {
  std::vector<uint32_t> codes;
  const auto* bytes = reinterpret_cast<const unsigned char*>(Text.data());
  const size_t n = Text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char lead = bytes[i];
    size_t length = 0;
    uint32_t code = 0, minimum = 0;
    if (lead < 0x80) { codes.push_back(lead); ++i; continue; }
    // The lead byte's high bits give the sequence length and its payload bits, and minimum is the
    // smallest code that needs that length, which rejects overlong forms below. Bytes 0x80..0xBF
    // and 0xF8..0xFF leave length at 0.
    if ((lead & 0xE0) == 0xC0) { length = 2; code = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { length = 3; code = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { length = 4; code = lead & 0x07; minimum = 0x10000; }
    // A sequence cut off by the end of Text fails here; only its lead byte is consumed, and the
    // bytes after it are decoded on their own.
    bool valid = length > 0 && i + length <= n;
    for (size_t k = 1; valid && k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9. The overlong C0 80 gives 0, which is
    // below 0x80, so it yields 0xC0 and then 0x80.
    valid = valid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (valid) {
      codes.push_back(code);
      i += length;
    } else {
      // Only one byte is consumed, so decoding starts again at the next byte.
      codes.push_back(lead);  // not UTF-8: the byte as Latin-1
      ++i;
    }
  }
  return codes;
}

}  // namespace vexa
