// The XML readers of TDataTable: from a string (from position 1 and from a
// position the input chooses), from a stream with any id and with a given
// one, and from an open text file.
// Contract: no exception; false leaves the table unchanged (and StartAt
// where it was); true moves StartAt forward to just past a '>'; what loads,
// written with shortest exact numbers and read again, gives the same table
// (values bitwise, names, attributes, scale types, identifiers, states).
// The round trip is left out for tables of more than 2^16 cells: a few
// bytes may declare 2^20 empty cells, whose written form would take most
// of the time of an input.

#include "FuzzContract.h"
#include "FuzzDataTable.h"
#include "datatable/Vexa_datatable.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);
  const TScratchFile In("datatable_xml_in");
  const std::string& Path = In.Write(Text);
  for (int Way = 0; Way < 5; ++Way) {
    TDataTable T(nullptr);
    PrefillTable(T);
    const TShape Before = ShapeOfTable(T);
    const int32_t Start = Way == 1 ? 1 + (Size > 0 ? Data[0] % 32 : 0) : 1;
    int32_t StartAt = Start;
    const std::string Id = Way == 3 ? "a" : "";
    bool Ok = false;
    CallGuarded<>("TDataTable XML", [&] {
      if (Way <= 1) {
        Ok = T.ReadFromXMLString(Text, StartAt, Id);
      } else if (Way == 4) {
        TTextReader File;
        Require(File.Open(Path), "cannot open the scratch file");
        Ok = T.ReadFromOpenXMLFile(File, Id);
      } else {
        TMemoryStream S;
        if (Size > 0) {
          S.Write(Data, static_cast<int64_t>(Size));
        }
        S.Seek(0, soBeginning);
        Ok = T.ReadFromXMLStream(&S, Id);
      }
    });
    if (!Ok) {
      RequireUnchanged("TDataTable XML", Before, ShapeOfTable(T));
      Require(StartAt == Start, "ReadFromXMLString: StartAt moved on failure");
      continue;
    }
    if (Way <= 1) {
      const auto End = static_cast<size_t>(StartAt);
      Require(StartAt > Start && End <= Size + 1 && Text[End - 2] == '>',
              "ReadFromXMLString: StartAt " + std::to_string(StartAt) + " is not past an end tag");
    }
    if (static_cast<int64_t>(T.NrOfColumns()) * T.NrOfRows() > (int64_t{1} << 16)) {
      continue;
    }
    TMemoryStream Out;
    Require(T.WriteToXMLStream(&Out, true, -1, Id), "TDataTable: WriteToXMLStream failed");
    Out.Seek(0, soBeginning);
    TDataTable Again(nullptr);
    PrefillTable(Again);
    Require(Again.ReadFromXMLStream(&Out, Id), "TDataTable: written XML does not load");
    RequireSame("TDataTable XML round trip", ShapeOfTable(T), ShapeOfTable(Again));
    Require(Again.Comment() == T.Comment(), "TDataTable XML round trip: comment differs");
  }
  return 0;
}
