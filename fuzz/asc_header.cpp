// ReadHeaderOfASC. Contract: no exception; only the codes 0 and -1 ... -4;
// a failure leaves the header unchanged; a success gives counts of at least 1.
// The overload on an open text gives the file reader's code and header.

#include "FuzzContract.h"
#include "fundora/Vexa_filesys.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const TScratchFile In("asc_header_in");
  const std::string& Path = In.Write(Bytes(Data, Size));
  // The header starts with Comment "before" and NrColumns 7, and NrRows keeps its default, so the
  // check for a failed read can see whether the reader touched any of the three; the check expects
  // that default to be 0.
  TASCHeader Header;
  Header.Comment = "before";
  Header.NrColumns = 7;
  int32_t Code = 0;
  CallGuarded<>("ReadHeaderOfASC", [&] { Code = ReadHeaderOfASC(Path, Header); });
  // Only 0 and -1 to -4 pass: a code of 1 or -5 fails here before the header is looked at.
  Require(Code <= 0 && Code >= -4, "ReadHeaderOfASC: undocumented code " + std::to_string(Code));
  if (Code != 0) {
    Require(Header.Comment == "before" && Header.NrColumns == 7 && Header.NrRows == 0,
            "ReadHeaderOfASC: failed read changed the header");
  } else {
    Require(Header.NrColumns >= 1 && Header.NrRows >= 1, "ReadHeaderOfASC: counts below 1");
    Require(Header.Comment.size() <= kMaxASCHeaderLine, "ReadHeaderOfASC: comment longer than a line");
  }
  TTextReader Reader;
  Reader.OpenText(Bytes(Data, Size));
  TASCHeader FromText;
  FromText.Comment = "before";
  FromText.NrColumns = 7;
  // TextCode starts at 1, outside the accepted range, so the comparison with Code shows it if the
  // open-text overload never set it.
  int32_t TextCode = 1;
  CallGuarded<>("ReadHeaderOfASC (open text)",
                [&] { TextCode = ReadHeaderOfASC(Reader, static_cast<int64_t>(Size), FromText); });
  // Both entry points read the same bytes, so every header field must match, including the name
  // lists and the nominal variables.
  Require(TextCode == Code && FromText.Comment == Header.Comment && FromText.NrColumns == Header.NrColumns &&
              FromText.NrRows == Header.NrRows && FromText.RowAttributes == Header.RowAttributes &&
              FromText.ColumnNames == Header.ColumnNames && FromText.RowNames == Header.RowNames &&
              FromText.NominalVars == Header.NominalVars,
          "ReadHeaderOfASC: the open text and the file give different results");
  return 0;
}
