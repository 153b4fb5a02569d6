// TRLData XML readers: string, stream and text file, any id. Contract: no
// exception; the string and stream readers agree; a failed read leaves the
// list unchanged; every edit format read gives a default; what loads,
// written and read again, is the same list, and CheckIfValidReplist
// recognises our writing.

#include "FuzzReplist.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_strutils.h"
#include "platform/Vexa_textfile.h"

using namespace vexa;
using namespace vexa::fuzz;

namespace {

/// Lists above this many cells (a few bytes may declare a million) are not
/// written back: that would time the writer under the sanitizers, not the reader.
constexpr int64_t kRoundTripCells = int64_t{1} << 16;

bool Small(const TRLData& L) {
  return (int64_t{L.NrOfColumns()} + 1) * L.NrOfRows() <= kRoundTripCells;
}

std::string StreamText(TMemoryStream& S) {
  return std::string(reinterpret_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
}

/// Reads with Read into a prefilled list; a failure must change nothing.
template <class TRead>
bool ReadInto(TRLData& L, const char* What, TRead&& Read) {
  Prefill(L);
  const TShape Before = ShapeOf(L, true);
  bool Found = false;
  CallGuarded<>(What, [&] { Found = Read(L); });
  if (!Found) {
    RequireUnchanged(What, Before, ShapeOf(L, true));
    Require(L.LastSortColumn() == 1, std::string(What) + ": a failed read forgot the sort");
  }
  return Found;
}

void CheckLoaded(TRLData& L) {
  for (int32_t c = 1; c <= L.NrOfColumns(); ++c) {
    for (const int32_t r : {1, L.NrOfRows()}) {
      std::string Default;
      CallGuarded<>("DefaultValue", [&] { Default = L.DefaultValue(c, r); });
      Require(Default.size() <= kRLCellCapacity, "DefaultValue longer than a cell");
    }
  }
  TMemoryStream S;
  Require(L.WriteToXMLStream(&S, true, L.DataID()), "WriteToXMLStream failed");
  S.SetPosition(0);
  Require(CheckIfValidReplist(S, ""), "CheckIfValidReplist does not see our list");
  if (Trim(L.DataID()) == L.DataID()) {
    Require(CheckIfValidReplist(S, L.DataID()), "CheckIfValidReplist does not see our id");
  }
  TRLData Again(nullptr);
  bool Found = false;
  CallGuarded<>("ReadFromXMLStream (again)", [&] { Found = Again.ReadFromXMLStream(&S, L.DataID()); });
  Require(Found, "our XML does not read back: " + StreamText(S).substr(0, 200));
  RequireSame("TRLData XML round trip", ShapeOf(L, true), ShapeOf(Again, true));
}

}  // namespace

int vexa::fuzz::FuzzOneInput(const uint8_t* Data, size_t Size) {
  FuzzSetup();
  const std::string Text = Bytes(Data, Size);

  TRLData FromString(nullptr);
  const bool StringFound = ReadInto(FromString, "ReadFromXMLString",
                                    [&](TRLData& L) { return L.ReadFromXMLString(Text, ""); });
  TRLData FromStream(nullptr);
  const bool StreamFound = ReadInto(FromStream, "ReadFromXMLStream", [&](TRLData& L) {
    TMemoryStream S;
    S.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
    S.SetPosition(0);
    return L.ReadFromXMLStream(&S, "");
  });
  Require(StringFound == StreamFound, "string and stream readers disagree on finding a list");
  if (StringFound && Small(FromString)) {
    RequireSame("string and stream readers", ShapeOf(FromString, true), ShapeOf(FromStream, true));
    CheckLoaded(FromString);
  }

  const TScratchFile File("replist_xml");
  File.Write(Text);
  TRLData FromFile(nullptr);
  if (ReadInto(FromFile, "LoadFromXMLFile", [&](TRLData& L) { return L.LoadFromXMLFile(File.Path(), ""); }) &&
      Small(FromFile)) {
    CheckLoaded(FromFile);
  }
  bool Valid = false;
  CallGuarded<>("CheckIfValidReplist", [&] { Valid = CheckIfValidReplist(File.Path(), ""); });
  return 0;
}
