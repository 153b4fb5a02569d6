// TDataTable clipboard text: text with an ASC header goes to the ASC
// reader, other text is read as tab-separated rows (ImportASC and
// ReadFromASC with a clipboard). Contract: no exception; only documented
// codes; a failing code leaves the table unchanged; tab-separated text
// gives interval columns with states 0, 1 or 2 only; what loads survives an
// ASC round trip.

#include "FuzzDataTable.h"
#include "fundora/Vexa_filesys.h"
#include "platform/Vexa_textfile.h"
#include "platform/graphics/Vexa_clipbrd.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);
  TClipboard Clip;
  Clip.SetAsText(Text);
  TTextReader Reader;
  Reader.OpenText(Text);
  TASCHeader Header;
  const bool IsASC = ReadHeaderOfASC(Reader, static_cast<int64_t>(Text.size()), Header) == ascOK;
  for (int Via = 0; Via < 3; ++Via) {
    TDataTable T(nullptr);
    PrefillTable(T);
    const TShape Before = ShapeOfTable(T);
    int32_t Code = 0;
    CallGuarded<>("TDataTable clipboard reader", [&] {
      switch (Via) {
        case 0: Code = T.ImportASC(&Clip); break;
        case 1: Code = T.ReadFromASC(&Clip, 3, 1, true); break;
        default: Code = T.ReadFromASC(&Clip, 1, 4, false); break;
      }
    });
    Require(DocumentedASCCode(Code), "clipboard reader: undocumented code " + std::to_string(Code));
    if (Code != 0) {
      RequireUnchanged("TDataTable clipboard reader", Before, ShapeOfTable(T));
      continue;
    }
    if (Via == 0 && !IsASC) {
      for (int32_t c = 1; c <= T.NrOfColumns(); ++c) {
        Require(T.MScaleType(c) == stInterval, "TSV: a column is not interval");
        for (int32_t r = 1; r <= T.NrOfRows(); ++r) {
          const uint8_t St = T.CellState(c, r);
          Require(St <= csEmpty && (St == 0 || T.NumericData()->Elem(c, r) == 0.0), "TSV: state or value");
        }
      }
    }
    RequireASCRoundTrip(T);
  }
  return 0;
}
