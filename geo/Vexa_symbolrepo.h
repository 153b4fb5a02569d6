#pragma once
/// @file
/// Unit Vexa_geomap, symbol repository: TSymbolRepository, a list of named
/// landmark symbol styles kept in an XML file (docs/FORMATS.md, "Symbol
/// repository XML"). Included by geo/Vexa_geomap.h.
///
/// ```cpp
/// vexa::TSymbolRepository repo(nullptr);
/// repo.SetNumEntries(1);
/// vexa::TSymbol s = vexa::DefaultSymbolRecord();
/// s.Name = "Church";
/// s.Properties.Kind = vexa::lmSpade;
/// repo.SetValues(1, s);
/// repo.StoreOnFile("symbols.xml", "town");
/// ```

#include <cstdint>
#include <string>
#include <vector>

#include "geo/Vexa_landmarks.h"
#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"
#include "platform/Vexa_textfile.h"

namespace vexa {

/// A list of named symbol styles (1-based) with a second copy for
/// Backup/Restore. Storage is guarded: a list that cannot be had raises
/// EVexaGeoMapError with the component message ending in "\": insufficient
/// memory", the list unchanged.
class VEXA_API TSymbolRepository : public TComponent {
public:
  /// An empty repository.
  explicit TSymbolRepository(TComponent* AOwner);
  ~TSymbolRepository() override;

  /// Number of entries.
  int32_t NumEntries() const { return static_cast<int32_t>(FSymbols.size()); }
  /// Resizes the list (negative counts as 0); new entries are
  /// DefaultSymbolRecord.
  void SetNumEntries(int32_t Value);
  /// Entry i (1-based); DefaultSymbolRecord outside 1..NumEntries.
  TSymbol Values(int32_t i) const;
  /// Replaces entry i (name cut to kSymbolNameLength bytes); ignored
  /// outside 1..NumEntries.
  void SetValues(int32_t i, const TSymbol& Value);
  /// Empties the list (the backup stays).
  void Clear();
  /// Keeps a copy of the list, which Restore brings back.
  void Backup();
  /// Replaces the list by the copy Backup kept (empty before any Backup).
  void Restore();
  /// Copies the list of another repository; other sources as TPersistent.
  void Assign(const TPersistent& Source) override;

  /// Writes the repository as the set DataID (docs/FORMATS.md) through a
  /// temporary file; EInOutError or EFCreateError when it cannot be written.
  void StoreOnFile(const std::string& FName, const std::string& DataID) const;
  /// The text StoreOnFile writes.
  std::string XmlText(const std::string& DataID) const;
  /// Reads the set DataID (any when empty; ignoring case) from a file;
  /// false, nothing changed, for a missing or not regular file or no
  /// matching header.
  bool LoadFromFile(const std::string& FName, const std::string& DataID);
  /// The same from an open file's position: the lines up to the header,
  /// then the symbols up to "/lmsymbols" or the end of the input, read
  /// aside and taken as the whole list when complete.
  bool ReadFromOpenXMLFile(TTextReader& InFile, const std::string& DataID);

private:
  /// A copy of Symbols, guarded.
  std::vector<TSymbol> GuardedCopy(const std::vector<TSymbol>& Symbols, size_t Size) const;

  std::vector<TSymbol> FSymbols;
  std::vector<TSymbol> FBackup;
};

}  // namespace vexa
