#pragma once
// Internal to the data table unit (not installed): the ASC reader and
// writer and the placement of a read table, shared by the file, stream and
// clipboard entry points.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "datatable/Vexa_datatable.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

/// Result codes of the table's ASC readers beyond the matrices' ones.
inline constexpr int32_t ascBadTableBlock = -11;  ///< the table block after the rows is malformed
inline constexpr int32_t ascNoInput = -12;        ///< nullptr stream, no clipboard or no clipboard text
inline constexpr int32_t ascBadPosition = -13;    ///< PosX or PosY below 1

struct TDataTable::TASCAccess {
  using TWriteLn = std::function<void(const std::string&)>;

  /// Which headers a text carried: ReadFromASC with ReplaceIDs takes only
  /// those (scale types and identifiers always: without a table block the
  /// text's columns are interval ones without identifiers).
  struct THeads {
    bool ColNames = false;
    bool RowNames = false;
    bool RowAttributes = false;
    bool Block = false;
  };

  /// Writes the table as ASC through WriteLn (the custom-data block when
  /// CustData is given); FName names the target in the default comment.
  /// Raises what WriteLn raises.
  static void Write(TDataTable& Self, const TWriteLn& WriteLn, int32_t Precision, const TStr2DArray* CustData,
                    const std::string& FName);
  /// Reads ASC text from the reader's position (TextBytes from there to the
  /// end) into Out, a table nobody else sees. 0 or the reader's code;
  /// CustData is set only on success.
  static int32_t Read(TDataTable& Self, TTextReader& Reader, int64_t TextBytes, TStr2DArray* CustData,
                      TDataTable& Out, THeads& Heads);
  /// Reads tab-separated text into Out: 0, ascNoInput for a text without
  /// any line, ascBadRowCount when too large.
  static int32_t ReadTSV(std::string_view Text, TDataTable& Out);
  /// Commits a read table: the whole table (Place false; the comment is
  /// Out's) or its block at (PosX, PosY). InputBytes bounds the cells the
  /// growth may add (ascBadRowCount beyond). Fires OnPercentDone 100.
  static int32_t Commit(TDataTable& Self, TDataTable& Out, bool Place, int32_t PosX, int32_t PosY, bool ReplaceIDs,
                        const THeads& Heads, int64_t InputBytes);
  /// ASC or TSV text from memory (the stream and clipboard readers):
  /// AllowTSV reads text without an ASC header as TSV.
  static int32_t ReadText(TDataTable& Self, const std::string& Text, bool AllowTSV, bool Place, int32_t PosX,
                          int32_t PosY, bool ReplaceIDs);
};

}  // namespace vexa
