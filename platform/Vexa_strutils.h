#pragma once
/// @file
/// The platform's basic string helpers. Case handling is ASCII only: bytes
/// outside 'A'..'Z' / 'a'..'z' (including UTF-8 sequences) are left as they are.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vexa_export.h"

namespace vexa {

/// S with 'a'..'z' turned into 'A'..'Z'.
VEXA_API std::string UpperCase(const std::string& S);
/// S with 'A'..'Z' turned into 'a'..'z'.
VEXA_API std::string LowerCase(const std::string& S);

/// S without leading and trailing blanks and control characters (bytes <= ' ').
VEXA_API std::string Trim(const std::string& S);
/// S without leading bytes <= ' '.
VEXA_API std::string TrimLeft(const std::string& S);
/// S without trailing bytes <= ' '.
VEXA_API std::string TrimRight(const std::string& S);

/// True when A and B are equal apart from ASCII letter case.
VEXA_API bool SameText(const std::string& A, const std::string& B);

/// 1-based position of the first occurrence of SubStr in S; 0 when SubStr is
/// empty or does not occur.
VEXA_API int32_t Pos(const std::string& SubStr, const std::string& S);

/// The code points of UTF-8 text, as fonts draw it: a valid sequence gives
/// its code point; a byte that does not begin one (stray continuation bytes,
/// overlong forms, surrogates, values beyond 10FFFF, cut sequences) gives
/// itself, read as Latin-1.
VEXA_API std::vector<uint32_t> DecodeUtf8(const std::string& Text);

}  // namespace vexa
