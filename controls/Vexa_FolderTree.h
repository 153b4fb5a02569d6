#pragma once
/// @file
/// TFolderTree: a read-only tree of the file system's folders below the
/// root "/", loaded one level at a time as folders are expanded, with the
/// selected folder's path in Directory; it makes and removes folders.
///
/// Node texts are folder names (the root's is "/"); PathOfNode joins them
/// from the root down, each followed by "/" ("/home/user/"). A loaded node
/// carries FolderTreeLoaded in Data; a node not yet loaded that holds
/// folders has one placeholder child "Child", so it shows a button.
/// Folders are listed through ListFolder (platform/Vexa_filesearch.h):
/// dot-names only with fotHidden, links leading to a folder only with
/// fotSymLinks, in ASCII case-insensitive order; an unreadable or vanished
/// folder lists nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_treeview.h"

namespace vexa {

/// Which further entries count as folders.
enum TFolderOptTypes : uint8_t { fotSymLinks, fotHidden, fotSystem };
/// Set of TFolderOptTypes ordinals as bits (fotSystem is stored only).
using TFolderOptions = uint32_t;
/// The bit of one option.
constexpr TFolderOptions FolderOptionBit(TFolderOptTypes Option) { return TFolderOptions{1} << Option; }

/// A sub-folder as GetSubDirs lists it.
struct VEXA_API TSubDir {
  /// The folder's name (no path).
  std::string Name;
  bool HasSubDirs = false;  ///< holds a folder itself (the listing's -1 flag)
};

/// The Data value of a node whose children are loaded.
inline void* const FolderTreeLoaded = reinterpret_cast<void*>(uintptr_t{0xA5F016ED});

/// The folder tree (default size 121 x 97, as the tree view).
class VEXA_API TFolderTree : public TCustomTreeView {
public:
  /// Read-only, single selection, no tab stop; empty until its window is made
  /// (then the root alone).
  explicit TFolderTree(TComponent* AOwner);

  /// The path of the selected node ("/" ... "/"), empty when none is selected.
  const std::string& Directory() const { return FDirectory; }
  /// Classic look (default true); false asks for the "Explorer" look where
  /// visual styles are active.
  ///@{
  bool OldTreeStyle() const { return FOldTreeStyle; }
  void SetOldTreeStyle(bool Value);
  ///@}
  /// Which further entries count as folders (FolderOptionBit bits, default
  /// none); a change reads the tree again (RefreshTree).
  ///@{
  TFolderOptions Options() const { return FOptions; }
  void SetOptions(TFolderOptions Value);
  ///@}
  /// Whether Options holds the option.
  bool HasOption(TFolderOptTypes Option) const { return (FOptions & FolderOptionBit(Option)) != 0; }
  /// Enabled: the stored colour; disabled: clBtnFace.
  void SetEnabled(bool Value) override;

  /// Selects the folder Path (made absolute by ExpandFileName): the tree is
  /// built anew and expanded along the path, each part matched exactly.
  /// True when the folder's node was reached; an existing folder that is not
  /// shown (a dot or link part) selects the deepest node reached and gives
  /// false; a missing folder changes nothing.
  bool SelectPath(const std::string& Path);
  /// Selects Directory again; while that fails, its parent, until the parent
  /// makes no progress (then Reset). OnDirChanged fires once when Directory
  /// changed.
  void RefreshTree();
  /// The root alone, collapsed and selected (also when the window is made).
  void Reset();
  /// Makes FolderName (parts separated by '/' or '\') below the selected
  /// folder and selects it. False without a selection, for a name with a
  /// control character or one of " < > |, empty after stripping the outer
  /// separators, with an empty, "." or ".." part, or with a dot part
  /// without fotHidden, and when the folder cannot be made.
  bool MakeSubFolder(const std::string& FolderName);
  /// Removes the selected folder when it is empty (never the root, never a
  /// link) and selects its parent; false when nothing was removed.
  bool RemoveSelectedFolder();
  /// The path of a node, "/" after each part.
  std::string PathOfNode(const TTreeNode* Node) const;
  /// The sub-folders of Path in the tree's order; true when there is at
  /// least one (false, and an empty list, for a missing or unreadable folder).
  ///@{
  bool GetSubDirs(const std::string& Path, std::vector<TSubDir>& DirList) const;
  bool GetSubDirs(const TTreeNode* Node, std::vector<TSubDir>& DirList) const;
  ///@}

  /// Directory changed.
  TNotifyEvent OnDirChanged;

protected:
  /// Loads the node's sub-folders unless it carries the loaded marker
  /// (with the hourglass cursor, not while designing), then asks OnExpanding.
  bool CanExpand(TTreeNode* Node) override;
  /// Click (OnClick), Directory, OnChange, then OnDirChanged when Directory changed.
  void Change(TTreeNode* Node) override;
  /// Keeps the colour for later while the tree is disabled (it stays clBtnFace).
  void ColorChanged() override;
  void CreateWnd() override;
  /// A black colour becomes clWhite.
  void Loaded() override;

private:
  void Rebuild();
  void ApplyTheme();
  /// Runs Work with OnDirChanged held back, then fires it once when
  /// Directory changed.
  template <typename TWork>
  auto WithOneDirEvent(TWork Work);

  std::string FDirectory;
  bool FOldTreeStyle = true;
  TFolderOptions FOptions = 0;
  TColor FStoredColor = clWindow;
  bool FApplyingColor = false;
  int32_t FHoldDirEvents = 0;
};

}  // namespace vexa
