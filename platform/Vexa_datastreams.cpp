/*
 * Implements the byte streams: TStream builds Size, the exact-count ReadBuffer and WriteBuffer,
 * and CopyFrom on the three virtual calls Read, Write and Seek that each subclass supplies.
 * TMemoryStream keeps its bytes in a vector with a position that may lie past the end. TFileStream
 * wraps a C FILE and remembers whether the last access was a read or a write, so that it can
 * insert the positioning call C streams need between the two. WriteFileThroughTemporary fills a
 * new file beside the target and renames it over the target, removing it on any failure.
 */
#include "platform/Vexa_datastreams.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <limits>
#include <new>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/Vexa_exceptions.h"

namespace vexa {

// ---------------------------------------------------------------- TStream

int64_t TStream::Size() {
  // The position is restored afterwards; the end offset is the byte count because Seek returns
  // positions from the start, and a stream that cannot seek yields -1.
  const int64_t pos = Seek(0, soCurrent);
  const int64_t end = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return end;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  if (Count < 0 || Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count < 0 || Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  // Count 0 means the whole source, so Source is rewound first whatever its position was.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  // A Size of -1 from a stream that cannot seek ends up here.
  if (Count <= 0) return 0;  // nothing to copy (or a size the source could not tell)
  constexpr int64_t kChunk = 64 * 1024;
  // The buffer never exceeds 64 KiB: a Count of 100000 copies 65536 and then 34464 bytes through
  // the same buffer.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min(Count, kChunk)));
  int64_t left = Count;
  while (left > 0) {
    const int64_t n = std::min(left, kChunk);
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}

void TStream::ReverseBytes(uint8_t* bytes, size_t n) { std::reverse(bytes, bytes + n); }

// ---------------------------------------------------------------- TMemoryStream

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  // A position past the end, which Seek allows, reads nothing.
  if (Count <= 0 || FPosition >= Size()) return 0;
  const int64_t n = std::min(Count, Size() - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // This guards FPosition + Count against overflow before end is formed; a failed resize returns
  // 0, so WriteBuffer turns it into EWriteError.
  if (Count > std::numeric_limits<int64_t>::max() - FPosition) return 0;
  const int64_t end = FPosition + Count;
  if (end > Size()) {
    try {
      // The resize zero-fills any gap: with size 10, position 20 and a 4-byte write, the size
      // becomes 24 and bytes 10 to 19 are 0.
      FData.resize(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
      return 0;
    } catch (const std::length_error&) {
      return 0;
    }
  }
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int64_t base = 0;
  switch (Origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = FPosition; break;
    case soEnd: base = Size(); break;
  }
  // An overflowing or negative target returns -1 and leaves FPosition unchanged.
  if ((Offset > 0 && base > std::numeric_limits<int64_t>::max() - Offset) || base + Offset < 0)
    return -1;
  FPosition = base + Offset;  // may lie beyond the end; a later Write fills the gap with zeros
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) NewSize = 0;
  try {
    FData.resize(static_cast<size_t>(NewSize));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Out of memory");
  } catch (const std::length_error&) {
    throw EOutOfMemory("Out of memory");
  }
  FPosition = std::min(FPosition, NewSize);
}

void TMemoryStream::Clear() {
  FData.clear();
  // clear keeps the capacity, so shrink_to_fit is what releases the memory.
  FData.shrink_to_fit();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source) {
  Source.SetPosition(0);
  const int64_t n = Source.Size();
  // A source that reports -1 gives an empty vector, and ReadBuffer then raises EReadError for the
  // negative count. The old contents are swapped out only after a complete read.
  std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(n, 0)));
  Source.ReadBuffer(data.data(), n);
  FData.swap(data);
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& Dest) { Dest.WriteBuffer(FData.data(), Size()); }

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
  // The explicit Flush makes a failed write raise here; the destructor's fclose would lose that
  // error.
  file.Flush();
}

// ---------------------------------------------------------------- TFileStream

namespace {

bool IsDirectory(std::FILE* file) {
  struct stat info {};
  return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

TFileStream::TFileStream(const std::string& FileName, TFileMode Mode) : FFileName(FileName) {
  const char* mode = "rb";
  switch (Mode) {
    case fmOpenRead: mode = "rb"; break;
    case fmOpenWrite:
    case fmOpenReadWrite: mode = "r+b"; break;
    case fmCreate: mode = "w+b"; break;
  }
  FFile = std::fopen(FileName.c_str(), mode);
  if (FFile && IsDirectory(FFile)) {
    // fopen accepts a folder for reading; every read would then fail.
    std::fclose(FFile);
    FFile = nullptr;
    errno = EISDIR;
  }
  if (!FFile) {
    // errno comes from fopen, or is EISDIR from the folder check above.
    const std::string reason = std::strerror(errno);
    if (Mode == fmCreate) throw EFCreateError("Cannot create file \"" + FileName + "\". " + reason);
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + reason);
  }
}

TFileStream::~TFileStream() {
  if (FFile) std::fclose(FFile);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // C streams need a positioning call between a write and a read.
  if (FLastWasWrite) std::fseek(FFile, 0, SEEK_CUR);
  FLastWasWrite = false;
  FLastWasRead = true;
  return static_cast<int64_t>(std::fread(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // The same positioning rule applies when a read is followed by a write.
  if (FLastWasRead) std::fseek(FFile, 0, SEEK_CUR);
  FLastWasRead = false;
  FLastWasWrite = true;
  return static_cast<int64_t>(std::fwrite(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  // fseeko is itself a positioning call, so neither flag is needed afterwards.
  FLastWasRead = FLastWasWrite = false;
  if (fseeko(FFile, static_cast<off_t>(Offset), whence) != 0) return -1;
  return static_cast<int64_t>(ftello(FFile));
}

void TFileStream::Flush() {
  if (std::fflush(FFile) != 0) throw EWriteError("Stream write error");
}

void TFileStream::SetSize(int64_t NewSize) {
  if (NewSize < 0) throw EWriteError("Stream write error");
  // Buffered bytes must reach the file before ftruncate; flushed later, they could land beyond the
  // new size.
  Flush();
  const int64_t Pos = Seek(0, soCurrent);
  if (::ftruncate(fileno(FFile), static_cast<off_t>(NewSize)) != 0) throw EWriteError("Stream write error");
  if (Pos >= 0) Seek(Pos, soBeginning);
}

void WriteFileThroughTemporary(const std::string& FileName, const std::function<void(TStream&)>& Writer) {
  namespace fs = std::filesystem;
  const fs::path Target(FileName);
  std::random_device Random;
  // The temporary sits in the target's folder so that the rename stays on one file system; the
  // random number makes two temporaries for the same target unlikely to share a name.
  const fs::path Temporary = Target.parent_path() / (Target.filename().string() + ".tmp" + std::to_string(Random()));
  try {
    {
      TFileStream File(Temporary.string(), fmCreate);
      Writer(File);
      File.Flush();
    }
    std::error_code Error;
    fs::rename(Temporary, Target, Error);
    if (Error) throw EFCreateError("Cannot create file \"" + FileName + "\". " + Error.message());
  } catch (...) {
    std::error_code Ignored;
    fs::remove(Temporary, Ignored);
    throw;
  }
}

}  // namespace vexa
