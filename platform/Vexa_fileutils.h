#pragma once
/// @file
/// The platform's file utilities: existence checks, folders, renaming and
/// deleting, file-name parts and a wildcard file search. None of them raises:
/// failures give false, -1 or an empty result.
///
/// File names are '/'-separated paths; the name parts are found by text
/// (ExtractFilePath and friends never touch the disk).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vexa_export.h"

namespace vexa {

/// The path delimiter.
inline constexpr char PathDelim = '/';

/// True when FileName names an existing file that is not a folder.
VEXA_API bool FileExists(const std::string& FileName);
/// True when Dir names an existing folder.
VEXA_API bool DirectoryExists(const std::string& Dir);
/// Creates Dir and every missing parent; true when Dir exists as a folder afterwards.
VEXA_API bool ForceDirectories(const std::string& Dir);
/// Creates the folder Dir (its parent must exist); false when it already
/// exists or cannot be created.
VEXA_API bool CreateDir(const std::string& Dir);
/// Removes the empty folder Dir (never a file, a link or a folder with
/// entries); true on success.
VEXA_API bool RemoveDir(const std::string& Dir);
/// Deletes a file (never a folder); true on success.
VEXA_API bool DeleteFile(const std::string& FileName);
/// Renames or moves a file or folder. False when NewName already exists (it is
/// never overwritten) or the move fails.
VEXA_API bool RenameFile(const std::string& OldName, const std::string& NewName);

/// Drive and folder part including the final delimiter ("/a/b/" for "/a/b/c.txt");
/// empty when FileName has no delimiter.
VEXA_API std::string ExtractFilePath(const std::string& FileName);
/// The part after the last delimiter ("c.txt").
VEXA_API std::string ExtractFileName(const std::string& FileName);
/// The extension with its dot (".txt"): the part of the name from its last
/// '.'; empty when the name has no '.'.
VEXA_API std::string ExtractFileExt(const std::string& FileName);
/// FileName with its extension replaced by Extension (which includes the dot,
/// or is empty to remove the extension).
VEXA_API std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
/// S with a delimiter at its end (added if missing).
VEXA_API std::string IncludeTrailingPathDelimiter(const std::string& S);
/// S without delimiters at its end; the root "/" stays as it is.
VEXA_API std::string ExcludeTrailingPathDelimiter(const std::string& S);
/// The absolute, normalised form of FileName (relative to the working
/// folder; "." and ".." resolved by text); empty when it cannot be formed.
VEXA_API std::string ExpandFileName(const std::string& FileName);

/// Size of a file in bytes; -1 when it does not exist or is not a regular file.
VEXA_API int64_t FileSize(const std::string& FileName);
/// Last modification time of the file FileName in local time (days since
/// 1899-12-30, as TSearchRec::Time); false (FileDateTime unchanged) when it
/// does not name an existing file.
VEXA_API bool FileAge(const std::string& FileName, double& FileDateTime);

/// How MatchesMask compares letters.
enum TMaskCase : uint8_t { mcExact, mcIgnoreCase };
/// True when Name matches Pattern, in which '*' stands for any run of
/// characters and '?' for exactly one byte. mcExact compares bytes;
/// mcIgnoreCase takes ASCII letters of either case as equal (other bytes
/// still compare exactly).
VEXA_API bool MatchesMask(const std::string& Name, const std::string& Pattern, TMaskCase Case = mcExact);
/// Names (not paths) of the files in Dir that match Pattern, sorted; folders
/// are left out. Empty when Dir cannot be read.
VEXA_API std::vector<std::string> FindFiles(const std::string& Dir, const std::string& Pattern);
/// Names of the sub-folders of Dir that match Pattern, sorted.
VEXA_API std::vector<std::string> FindDirectories(const std::string& Dir, const std::string& Pattern);

/// The working folder, without a trailing delimiter (the root stays "/");
/// empty when it cannot be had (removed, or a path too long).
VEXA_API std::string GetCurrentDir();

/// The folder for temporary files, with a trailing delimiter; empty when none is known.
VEXA_API std::string GetTempDir();

}  // namespace vexa
