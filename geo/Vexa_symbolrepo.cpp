// Vexa_geomap, symbol repository: TSymbolRepository and its XML file
// (docs/FORMATS.md, "Symbol repository XML"). The reader reads a set aside
// up to "/lmsymbols" and takes it only when complete.

#include "geo/Vexa_symbolrepo.h"

#include <algorithm>

#include "foundation/Vexa_math1.h"
#include "foundation/Vexa_storage.h"
#include "fundora/Vexa_stringl.h"
#include "fundora/Vexa_xmlcore.h"
#include "geo/Vexa_geomap.h"
#include "geo/internal/Vexa_geomap_detail.h"
#include "geo/internal/Vexa_landmarks_detail.h"
#include "platform/Vexa_datastreams.h"
#include "platform/Vexa_numtext.h"

namespace vexa {

using namespace landmarks_detail;

namespace {

// Only a name longer than kSymbolNameLength is cut by CutToCapacity; a shorter one is returned
// unchanged.
TSymbol WithNameCut(TSymbol S) {
  if (S.Name.size() > kSymbolNameLength) {
    S.Name = CutToCapacity(S.Name, kSymbolNameLength);
  }
  return S;
}

/// A symbol from the attributes of a symbol element, starting from
/// DefaultSymbolRecord; the first of repeated attributes counts.
TSymbol SymbolFromAttributes(std::string_view Attr) {
  // Attributes that are absent keep DefaultSymbolRecord's values.
  TSymbol S = DefaultSymbolRecord();
  TSymbolProperties& P = S.Properties;
  // Lower-case names seen so far, searched linearly. Unknown names take an entry too, so only
  // their first occurrence is looked at.
  std::vector<std::string> Seen;
  ForEachAttribute(Attr, [&](std::string_view Name, std::string_view V) {
    std::string L(Name);
    for (char& c : L) {
      // ASCII lower case, so "NAME" and "name" are the same attribute.
      c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (std::find(Seen.begin(), Seen.end(), L) != Seen.end()) {
      return;
    }
    Seen.push_back(L);
    // Names other than these nine are ignored. Values go through the same helpers as the landmark
    // reader.
    if (L == "category") S.Category = IntValue(V);
    else if (L == "name") S.Name = TextValue(V);
    else if (L == "colorfg") P.FGColor = ColorValue(V);
    else if (L == "colorbg") P.BGColor = ColorValue(V);
    else if (L == "size") P.Size = IntValue(V);
    else if (L == "transp") P.Transparent = ContainsTrue(TextValue(V));
    else if (L == "dir") P.Direction = IntValue(V);
    else if (L == "leng") P.Length = IntValue(V);
    else if (L == "element") P.Kind = LandMarkElementFromName(TextValue(V));
  });
  // The name is cut only once every attribute has been read.
  return WithNameCut(std::move(S));
}

}  // namespace

TSymbolRepository::TSymbolRepository(TComponent* AOwner) : TComponent(AOwner) {}

TSymbolRepository::~TSymbolRepository() = default;

// Copies the first min(Size, Symbols.size()) entries and pads with DefaultSymbolRecord up to Size.
// From three entries, Size 5 gives three copies and two defaults. The SIZE_MAX test keeps Size
// times sizeof(TSymbol) from overflowing. Callers assign the result only after it is built, so a
// failure leaves their list unchanged.
std::vector<TSymbol> TSymbolRepository::GuardedCopy(const std::vector<TSymbol>& Symbols, size_t Size) const {
  const uint64_t Bytes = static_cast<uint64_t>(Size) * sizeof(TSymbol);
  return GuardedAllocation<EVexaGeoMapError>(
      *this, Size <= SIZE_MAX / sizeof(TSymbol), Bytes,
      [&] {
        std::vector<TSymbol> Copy;
        Copy.reserve(Size);
        Copy.assign(Symbols.begin(), Symbols.begin() + static_cast<ptrdiff_t>(std::min(Size, Symbols.size())));
        Copy.resize(Size, DefaultSymbolRecord());
        return Copy;
      },
      sInsufficientMemory);
}

void TSymbolRepository::SetNumEntries(int32_t Value) {
  // A negative count becomes 0, which empties the list.
  FSymbols = GuardedCopy(FSymbols, static_cast<size_t>(std::max(Value, 0)));
}

TSymbol TSymbolRepository::Values(int32_t i) const {
  // Entries are 1-based: entry 1 is FSymbols[0].
  if (i < 1 || i > NumEntries()) {
    return DefaultSymbolRecord();
  }
  return FSymbols[static_cast<size_t>(i - 1)];
}

void TSymbolRepository::SetValues(int32_t i, const TSymbol& Value) {
  if (i >= 1 && i <= NumEntries()) {
    FSymbols[static_cast<size_t>(i - 1)] = WithNameCut(Value);
  }
}

void TSymbolRepository::Clear() { FSymbols.clear(); }

void TSymbolRepository::Backup() { FBackup = GuardedCopy(FSymbols, FSymbols.size()); }

void TSymbolRepository::Restore() { FSymbols = GuardedCopy(FBackup, FBackup.size()); }

void TSymbolRepository::Assign(const TPersistent& Source) {
  if (const auto* Other = dynamic_cast<const TSymbolRepository*>(&Source)) {
    // Assigning a repository to itself copies nothing. The return still keeps TComponent::Assign
    // from seeing a repository.
    if (Other != this) {
      FSymbols = GuardedCopy(Other->FSymbols, Other->FSymbols.size());
    }
    return;
  }
  TComponent::Assign(Source);
}

// Always starts with the declaration, then one line per symbol in list order and the end tag.
std::string TSymbolRepository::XmlText(const std::string& DataID) const {
  std::string T;
  const auto Line = [&T](const std::string& S) {
    T += S;
    T += sLineBreak;
  };
  Line("<?xml version=\"1.0\"?>");
  Line("");
  Line("<!-- TGeoMap Landmark Repository / Corvel -->");
  Line("<" + GeoMapXmlTagNames[gmxSymbols] + " sig=\"Corvel\" vers=\"1.0\" id=\"" +
       xmlcore::EscapeXmlText(DataID) + "\">");
  for (const TSymbol& S : FSymbols) {
    const TSymbolProperties& P = S.Properties;
    // An out-of-range Kind is written as lmCross. The table's spelling is kept, without the
    // lower-casing the landmark writer applies.
    const size_t Kind = P.Kind < LMTypeNames.size() ? static_cast<size_t>(P.Kind) : size_t{lmCross};
    Line("<" + GeoMapXmlTagNames[gmxSymbol] + " element=\"" + LMTypeNames[Kind] + "\" name=\"" +
         xmlcore::EscapeXmlText(S.Name) + "\" category=\"" + IntToStr(S.Category) + "\" colorfg=\"" +
         ColorText(P.FGColor) + "\" colorbg=\"" + ColorText(P.BGColor) + "\" size=\"" + IntToStr(P.Size) +
         "\" transp=\"" + (P.Transparent ? "TRUE" : "FALSE") + "\" dir=\"" + IntToStr(P.Direction) +
         "\" leng=\"" + IntToStr(P.Length) + "\" />");
  }
  Line("<" + GeoMapXmlTagNames[gmxSymbolsEnd] + ">");
  return T;
}

void TSymbolRepository::StoreOnFile(const std::string& FName, const std::string& DataID) const {
  const std::string Text = XmlText(DataID);
  WriteFileThroughTemporary(FName, [&Text](TStream& File) {
    File.WriteBuffer(Text.data(), static_cast<int64_t>(Text.size()));
  });
}

bool TSymbolRepository::ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID) {
  std::string Header;
  // Without a matching header, FSymbols is left untouched.
  if (!xmlcore::FindHeaderLineInTextFile(InFile, GeoMapXmlTagNames[gmxSymbols], DataID, Header)) {
    return false;
  }
  std::vector<TSymbol> Read;
  xmlcore::TXmlTextFileSource Source(InFile, GeoMapXmlTagNames);
  std::string Attr, Content;
  for (;;) {
    const int32_t Tag = Source.Next(Attr, Content);
    if (Tag == gmxSymbolsEnd || (Tag == gmxInvalid && Source.AtEnd())) {
      break;
    }
    if (Tag != gmxSymbol) {
      continue;
    }
    // When Read is full, GuardedCopy gives it kLandMarkBlock more entries and the resize drops
    // them again, keeping the capacity. Starting empty, the first symbol leaves room for
    // kLandMarkBlock entries, and a failed allocation raises before FSymbols changes.
    if (Read.size() == Read.capacity()) {
      // The list grows in blocks of kLandMarkBlock entries.
      Read = GuardedCopy(Read, Read.size() + kLandMarkBlock);
      Read.resize(Read.size() - kLandMarkBlock);
    }
    Read.push_back(SymbolFromAttributes(Attr));
  }
  // The swap takes the complete list at once; FBackup is not affected.
  FSymbols.swap(Read);
  return true;
}

bool TSymbolRepository::LoadFromFile(const std::string& FName, const std::string& DataID) {
  TTextReader File;
  // The same checks as LoadFromFile in the landmark list: a file that is not regular, or cannot be
  // opened, gives false with nothing read.
  if (!geomap_detail::IsRegularFile(FName) || !File.Open(FName)) {
    return false;
  }
  return ReadFromOpenXMLFile(File, DataID);
}

}  // namespace vexa
