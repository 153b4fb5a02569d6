// The comment of a PLS model file (layout: docs/FORMATS.md, "PLS model
// file"): the signature line, a count line and that many comment lines.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "statistics/Vexa_statis.h"

namespace vexa {

namespace {

constexpr std::string_view kPLSSignature = "VexaPLSModel 1";
constexpr std::string_view kCountKey = "CommentLines ";
constexpr size_t kMaxCommentLines = 1024;
constexpr size_t kMaxCommentBytes = 65536;
// Nothing beyond this prefix is needed: signature, count line and the
// comment with CR LF line ends at their limits.
constexpr size_t kMaxPrefix = kPLSSignature.size() + 2 + kCountKey.size() + 6 + kMaxCommentBytes + 2 * kMaxCommentLines;

/// Reads the next line of Text from Pos (LF ends it; CRs at its end are
/// dropped, so no line read ends with CR). False when Pos is at the end of
/// Text.
bool NextLine(std::string_view Text, size_t& Pos, std::string_view& Line, bool& Terminated) {
  if (Pos >= Text.size()) {
    return false;
  }
  const size_t End = Text.find('\n', Pos);
  Terminated = End != std::string_view::npos;
  const size_t Stop = Terminated ? End : Text.size();
  Line = Text.substr(Pos, Stop - Pos);
  Pos = Terminated ? End + 1 : Text.size();
  while (!Line.empty() && Line.back() == '\r') {
    Line.remove_suffix(1);
  }
  return true;
}

/// The comment line count: 0 … kMaxCommentLines, plain decimal digits.
bool ParseCount(std::string_view Line, size_t& Count) {
  if (Line.substr(0, kCountKey.size()) != kCountKey) {
    return false;
  }
  const std::string_view Digits = Line.substr(kCountKey.size());
  if (Digits.empty() || Digits.size() > 4) {
    return false;
  }
  Count = 0;
  for (char c : Digits) {
    if (c < '0' || c > '9') {
      return false;
    }
    Count = Count * 10 + static_cast<size_t>(c - '0');
  }
  return Count <= kMaxCommentLines;
}

}  // namespace

int32_t LoadPLSModelComment(const std::string& FileName, std::string& Comment) {
  std::error_code Ec;
  if (std::filesystem::is_directory(FileName, Ec)) {
    return -1;
  }
  std::ifstream In(FileName, std::ios::binary);
  if (!In.is_open()) {
    return -1;
  }
  std::string Buffer(kMaxPrefix, '\0');
  In.read(Buffer.data(), static_cast<std::streamsize>(Buffer.size()));
  if (In.bad()) {
    return -1;
  }
  Buffer.resize(static_cast<size_t>(std::max<std::streamsize>(In.gcount(), 0)));
  const std::string_view Text(Buffer);

  size_t Pos = 0;
  std::string_view Line;
  bool Terminated = false;
  if (!NextLine(Text, Pos, Line, Terminated) || Line != kPLSSignature || !Terminated) {
    return -2;
  }
  size_t Count = 0;
  if (!NextLine(Text, Pos, Line, Terminated) || !ParseCount(Line, Count) || (!Terminated && Count > 0)) {
    return -2;
  }
  std::string Result;
  for (size_t i = 0; i < Count; ++i) {
    // A missing line is a truncated file; the last line may end at the end
    // of the file.
    if (!NextLine(Text, Pos, Line, Terminated) || (!Terminated && i + 1 < Count)) {
      return -2;
    }
    if (!Terminated && Text.size() == kMaxPrefix) {
      return -2;  // the line runs past every size the layout allows
    }
    if (i > 0) {
      Result += '\n';
    }
    if (Result.size() + Line.size() > kMaxCommentBytes) {
      return -2;
    }
    Result.append(Line);
  }
  Comment = std::move(Result);
  return 0;
}

}  // namespace vexa
