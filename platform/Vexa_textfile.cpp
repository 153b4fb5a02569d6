/*
 * Reads text one character at a time from a file or from a string, and writes text files that
 * raise on every failure. TTextReader keeps a buffer FText with a position FPos. For a string the
 * buffer is the whole text; for a file, each Fill swaps in the next chunk. Every line, word and
 * number reader goes through PeekRaw and TakeRaw to reach that buffer. TTextWriter wraps a C
 * stream; Open, Write and Close route each failure through Fail, which closes the stream and
 * throws EInOutError carrying the error code.
 */
#include "platform/Vexa_textfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Vexa_exceptions.h"
#include "platform/Vexa_numtext.h"

namespace vexa {

namespace {

// Each Fill reads at most this many bytes, so a file is never held in memory whole.
constexpr size_t kReadChunk = 64 * 1024;

bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }
bool IsBlankOrTab(int c) { return c == ' ' || c == '\t'; }
// The -1 that TakeRaw gives at the end of the text also ends a word.
bool IsWordEnd(int c) { return c < 0 || IsBlankOrTab(c) || IsLineEnd(c); }

}  // namespace

// ---------------------------------------------------------------- TTextReader

TTextReader::~TTextReader() { Close(); }

bool TTextReader::Open(const std::string& FileName) {
  Close();
  std::error_code error;
  if (std::filesystem::is_directory(FileName, error)) return false;  // fopen would accept it
  FFile = std::fopen(FileName.c_str(), "rb");
  return FFile != nullptr;
}

void TTextReader::OpenText(const std::string& Text) {
  Close();
  FText = Text;
  FFromMemory = true;
}

void TTextReader::Close() {
  if (FFile) std::fclose(FFile);
  FFile = nullptr;
  FText.clear();
  FPos = 0;
  FFromMemory = false;
  FOffset = 0;
}

bool TTextReader::IsOpen() const { return FFile != nullptr || FFromMemory; }

// Replaces the exhausted buffer with the next chunk of the file.
bool TTextReader::Fill() {
  if (!FFile) return false;
  // Sizing up first lets fread write straight into the string; shrinking to n keeps only the bytes
  // actually read, e.g. 100 for the second chunk of a 65,636-byte file.
  FText.resize(kReadChunk);
  const size_t n = std::fread(FText.data(), 1, kReadChunk, FFile);
  FText.resize(n);
  FPos = 0;
  return n > 0;  // a read error ends the text like the end of the file
}

bool TTextReader::PeekRaw(int& c) {
  // Fill runs only once the buffer is used up; with an in-memory text FFile is null, so the end of
  // FText is the end of the text.
  if (FPos >= FText.size() && !Fill()) return false;
  // Going through unsigned char turns bytes 128 to 255 into positive values, keeping them apart
  // from the -1 end marker.
  c = static_cast<unsigned char>(FText[FPos]);
  return true;
}

int TTextReader::TakeRaw() {
  int c = -1;
  if (!PeekRaw(c)) return -1;
  ++FPos;
  // FOffset counts raw bytes across all buffers, so a CRLF advances it by 2.
  ++FOffset;
  return c;
}

bool TTextReader::Eof() {
  int c = 0;
  return !PeekRaw(c);
}

bool TTextReader::Eoln() {
  int c = 0;
  return !PeekRaw(c) || IsLineEnd(c);
}

bool TTextReader::SeekEof() {
  int c = 0;
  while (PeekRaw(c) && (IsBlankOrTab(c) || IsLineEnd(c))) TakeRaw();
  return Eof();
}

bool TTextReader::SeekEoln() {
  int c = 0;
  while (PeekRaw(c) && IsBlankOrTab(c)) TakeRaw();
  return Eoln();
}

int TTextReader::ReadChar() {
  const int c = TakeRaw();
  // For "a\r\nb" successive calls give 'a', '\n', 'b'; a lone CR also gives '\n'.
  if (c != '\r') return c;
  int next = 0;
  if (PeekRaw(next) && next == '\n') TakeRaw();  // CRLF is one line end
  return '\n';
}

int TTextReader::PeekChar() {
  int c = -1;
  if (!PeekRaw(c)) return -1;
  // Only the CR is mapped and nothing is consumed, so the LF of a CRLF is still taken later by
  // ReadChar.
  return c == '\r' ? '\n' : c;
}

bool TTextReader::ReadLine(std::string& Line) {
  Line.clear();
  // Checking Eof first means "x\n" yields one line and then false, not a trailing empty line.
  if (Eof()) return false;
  for (int c = ReadChar(); c >= 0 && c != '\n'; c = ReadChar()) Line += static_cast<char>(c);
  return true;
}

void TTextReader::SkipLine() {
  for (int c = ReadChar(); c >= 0 && c != '\n';) c = ReadChar();
}

bool TTextReader::ReadWord(std::string& Word) {
  Word.clear();
  SeekEof();
  int c = 0;
  while (PeekRaw(c) && !IsWordEnd(c)) Word += static_cast<char>(TakeRaw());
  return !Word.empty();
}

bool TTextReader::ReadInteger(int32_t& Value) {
  std::string word;
  // With no word left the conversion is never called, so Value is untouched.
  return ReadWord(word) && TryStrToInt(word, Value);
}

bool TTextReader::ReadInt64(int64_t& Value) {
  std::string word;
  return ReadWord(word) && TryStrToInt64(word, Value);
}

bool TTextReader::ReadReal(double& Value) {
  std::string word;
  return ReadWord(word) && TryStrToFloat(word, Value, '.');
}

bool TTextReader::ReadReal(long double& Value) {
  std::string word;
  return ReadWord(word) && TryStrToFloat(word, Value, '.');
}

// ---------------------------------------------------------------- TTextWriter

TTextWriter::~TTextWriter() {
  if (FFile) std::fclose(FFile);  // a failure here cannot be reported
}

void TTextWriter::Rewrite(const std::string& FileName) { Open(FileName, "wb"); }

void TTextWriter::Append(const std::string& FileName) { Open(FileName, "ab"); }

bool TTextWriter::TryRewrite(const std::string& FileName) {
  try {
    Rewrite(FileName);
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

void TTextWriter::Open(const std::string& FileName, const char* Mode) {
  // A file still open is closed first, and a failure to write its last text
  // is reported like any other close.
  Close();
  FFileName = FileName;
  FFile = std::fopen(FileName.c_str(), Mode);
  if (!FFile) Fail("open", errno);
}

void TTextWriter::Write(const std::string& Text) {
  if (!FFile) Fail("write", EBADF);
  // The open check comes first, so even an empty write to a closed writer raises.
  if (Text.empty()) return;
  if (std::fwrite(Text.data(), 1, Text.size(), FFile) != Text.size()) Fail("write", errno);
}

void TTextWriter::WriteLn(const std::string& Text) {
  Write(Text);
  Write(sLineBreak);
}

void TTextWriter::Close() {
  if (!FFile) return;
  std::FILE* file = FFile;
  FFile = nullptr;  // closed whatever happens below
  const bool flushed = std::fflush(file) == 0;
  // errno is saved before fclose can overwrite it; a flush failure is raised ahead of a close
  // failure, since the first throw ends the call.
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!flushed) Fail("write", flushError);
  if (!closed) Fail("close", errno);
}

void TTextWriter::Fail(const std::string& What, int Error) {
  if (FFile) {
    // The close result is ignored here, as the exception about to be thrown already reports the
    // failure.
    std::fclose(FFile);  // the file is unusable after a failure
    FFile = nullptr;
  }
  throw EInOutError("Cannot " + What + " file \"" + FFileName + "\": " + std::strerror(Error), Error);
}

}  // namespace vexa
