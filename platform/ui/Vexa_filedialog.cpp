// The file dialogs (TOpenDialog, TSaveDialog): a modal form with a folder
// tree, a file list and the name edit. The text rules live in
// internal/Vexa_dialogtext.h; folders are read through ListFolder only.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vexa_filesearch.h"
#include "platform/Vexa_fileutils.h"
#include "platform/ui/Vexa_dialogs.h"
#include "platform/ui/Vexa_extctrls.h"
#include "platform/ui/Vexa_grids.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/ui/Vexa_treeview.h"
#include "platform/ui/internal/Vexa_dialogtext.h"
#include "platform/ui/internal/Vexa_filelist.h"

namespace vexa {

using namespace dialogs_detail;

namespace {

/// The parent folder of an absolute normalised path ("/" stays "/").
std::string ParentFolder(const std::string& Folder) { return NormalizePath(Folder + "/.."); }

/// The nearest existing folder at or above an absolute path.
std::string NearestExistingFolder(std::string Folder) {
  while (Folder != "/" && !DirectoryExists(Folder)) Folder = ParentFolder(Folder);
  // The "/" test ends the loop even when nothing above the path exists.
  return Folder;
}

// ------------------------------------------------------------ the folder tree

/// What a node of the folder view stands for.
struct TFolderNodeInfo {
  std::string Name;  // "" for the root
  // Loaded is set once the node's subfolders have been listed, so further expansions read nothing
  // until RebuildTree clears it.
  bool Loaded = false;
};

// The cast holds only for nodes whose Data came from NewInfo, which is how every node in this file
// is added.
TFolderNodeInfo& InfoOf(const TTreeNode* Node) { return *static_cast<TFolderNodeInfo*>(Node->Data()); }

// Collects the node and its ancestors, then joins their names from the root down. The root's empty
// name adds nothing, so a child "usr" of the root gives PathDelim + "usr", and the root alone
// gives a single PathDelim.
std::string PathOfFolderNode(const TTreeNode* Node) {
  std::vector<const TTreeNode*> chain;
  for (const TTreeNode* n = Node; n; n = n->Parent()) chain.push_back(n);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!InfoOf(*it).Name.empty()) path += PathDelim + InfoOf(*it).Name;
  return path.empty() ? std::string(1, PathDelim) : path;
}

}  // namespace

// ---------------------------------------------------------------- the form

/// The form of a file dialog and what it does.
class TFileDialogForm : public TForm {
public:
  // The dialog's options are read once here. The filter index goes through ValidFilterIndex before
  // BuildControls uses it as the 1-based combo row and ReadFolder uses it to look up a filter.
  TFileDialogForm(TOpenDialog& Dialog, bool Saving) : TForm(nullptr), FDialog(Dialog), FSaving(Saving) {
    FMulti = Dialog.HasOption(ofAllowMultiSelect);
    FShowHidden = Dialog.HasOption(ofForceShowHidden);
    FFilters = ParseFilter(Dialog.Filter());
    FFilterIndex = ValidFilterIndex(Dialog.FilterIndex(), FFilters.size());
    // Key preview lets KeyDown below catch the dialog's shortcuts whichever child control has the
    // focus.
    SetKeyPreview(true);
    SetBorderStyle(Dialog.HasOption(ofEnableSizing) ? bsSizeable : bsDialog);
    SetBounds(160, 120, 640, 440);
    BuildControls();
  }

  /// Shows the start folder with the edit set from FileName.
  void Start() {
    const std::string name = FDialog.FileName();
    FFileNameEdit->SetText(ExtractFileName(name));
    FFileNameEdit->SetSelStart(INT32_MAX);  // the caret after the name
    // The list row named like the file name, if there is one, becomes the focused row.
    GoTo(StartFolder(), ExtractFileName(name));
    SetActiveControl(FFileNameEdit);
  }

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    const bool ctrl = (Shift & ShiftBit(ssCtrl)) != 0, alt = (Shift & ShiftBit(ssAlt)) != 0;
    bool used = true;
    // The shortcuts are Ctrl+H to toggle hidden files, Ctrl+L to edit the path, plain F5 to
    // refresh, and Alt+Up to go up.
    if (ctrl && Key == 'H') ToggleHidden();
    else if (ctrl && Key == 'L') FocusPathEdit();
    else if (Key == VK_F5 && Shift == 0) Refresh();
    else if (alt && Key == VK_UP) GoUp();
    else used = false;
    // A handled key is cleared so the base class and the focused control ignore it.
    if (used) {
      Key = 0;
      FSwallowChar = true;  // Ctrl+H would otherwise type a Backspace
      return;
    }
    TForm::KeyDown(Key, Shift);
  }

  void KeyPress(char32_t& Key) override {
    // Drops exactly one character after a handled shortcut.
    if (FSwallowChar) {
      FSwallowChar = false;
      Key = 0;
      return;
    }
    TForm::KeyPress(Key);
  }

  void KeyUp(uint16_t& Key, TShiftState Shift) override {
    // Clearing the flag on key-up stops a shortcut that produced no character from eating the next
    // typed one.
    FSwallowChar = false;
    TForm::KeyUp(Key, Shift);
  }

private:
  // ------------------------------------------------------------ building

  TPanel* AddPanel(TWinControl* Parent, TAlign Align, int32_t Size) {
    // These panels are only layout containers, with no bevel and no caption. Size is the height
    // for top and bottom panels and the width otherwise.
    auto* panel = new TPanel(this);
    panel->SetParent(Parent);
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    if (Align == alTop || Align == alBottom) panel->SetHeight(Size);
    else panel->SetWidth(Size);
    panel->SetAlign(Align);
    return panel;
  }

  template <typename T>
  T* Add(TWinControl* Parent, const std::string& Name) {
    // The form is passed as the owner of every control built here.
    auto* control = new T(this);
    control->SetName(Name);
    control->SetParent(Parent);
    return control;
  }

  void BuildControls() {
    TPanel* top = AddPanel(this, alTop, 36);
    TPanel* bottom = AddPanel(this, alBottom, 92);
    FUpButton = Add<TButton>(top, "UpButton");
    FUpButton->SetCaption("Up");
    FUpButton->OnClick = [this](TObject*) { GoUp(); };
    FPathEdit = Add<TEdit>(top, "PathEdit");
    FPathEdit->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState) {
      // Enter in the path edit is cleared so it goes no further than PathTyped.
      if (Key != VK_RETURN) return;
      Key = 0;
      PathTyped();
    };
    // The Up button is fixed at the left and the path edit fills the rest, with at least 20
    // pixels. A 640-wide top panel gives an edit 576 wide.
    top->OnResize = [this, top](TObject*) {
      FUpButton->SetBounds(8, 6, 40, 24);
      FPathEdit->SetBounds(56, 6, std::max(top->Width() - 64, 20), 24);
    };

    FFolderView = Add<TTreeView>(this, "FolderView");
    FFolderView->SetWidth(190);
    FFolderView->SetAlign(alLeft);
    FFolderView->SetColor(clWindow);
    FFolderView->SetTabStop(true);
    FFolderView->SetReadOnly(true);
    FFolderView->SetHideSelection(false);
    // Subfolders are listed lazily, the first time a node is expanded.
    FFolderView->OnExpanding = [this](TObject*, TTreeNode* Node, bool&) { LoadFolderNode(Node); };
    FFolderView->OnChange = [this](TObject*, TTreeNode* Node) {
      // FFollowing is set while the code itself changes the tree (FollowFolder, RebuildTree). This
      // means only the user's picks navigate; otherwise GoTo, then FollowFolder, then SetSelected
      // would call back into GoTo.
      if (!FFollowing && Node) GoTo(PathOfFolderNode(Node), std::string());
    };
    FFolderView->OnKeyDown = [this](TObject*, uint16_t& Key, TShiftState Shift) {
      // Only a plain Backspace goes up; any modifier leaves the key to the tree.
      if (Key != VK_BACK || Shift != 0) return;
      Key = 0;
      GoUp();
    };

    FFileList = Add<TFileListGrid>(this, "FileList");
    FFileList->SetAlign(alClient);
    FFileList->MultiSelect = FMulti;
    FFileList->OnOpenItem = [this](const TListItem& Item) { OpenItem(Item); };
    FFileList->OnGoUp = [this] { GoUp(); };
    FFileList->OnSelectionChanged = [this] { ListSelectionChanged(); };

    auto* nameLabel = Add<TLabel>(bottom, "NameLabel");
    nameLabel->SetCaption("File name:");
    FFileNameEdit = Add<TEdit>(bottom, "FileNameEdit");
    FFileNameEdit->SetAutoSelect(false);
    auto* typeLabel = Add<TLabel>(bottom, "TypeLabel");
    typeLabel->SetCaption("Files of type:");
    FFilterCombo = Add<TComboBox>(bottom, "FilterCombo");
    FFilterCombo->SetStyle(csDropDownList);
    for (const TFilterEntry& entry : FFilters) FFilterCombo->Items().Add(DisplayText(entry.Description));
    // Combo rows are 0-based while FFilterIndex is 1-based.
    FFilterCombo->SetItemIndex(FFilterIndex - 1);
    FFilterCombo->OnChange = [this](TObject*) { FilterPicked(); };
    FShowHiddenBox = Add<TCheckBox>(bottom, "ShowHiddenBox");
    FShowHiddenBox->SetCaption("Show hidden");
    FShowHiddenBox->SetChecked(FShowHidden);
    FShowHiddenBox->OnClick = [this](TObject*) { SetShowHidden(FShowHiddenBox->Checked()); };
    FOKButton = Add<TButton>(bottom, "OKButton");
    FOKButton->SetCaption(FSaving ? "Save" : "Open");
    FOKButton->SetDefault(true);
    FOKButton->OnClick = [this](TObject*) { Accept(); };
    FCancelButton = Add<TButton>(bottom, "CancelButton");
    FCancelButton->SetCaption("Cancel");
    FCancelButton->SetCancel(true);
    FCancelButton->SetModalResult(mrCancel);
    FStatusLabel = Add<TLabel>(bottom, "StatusLabel");
    FStatusLabel->SetAutoSize(false);
    FStatusLabel->SetCaption("");
    // At a width of 640, fieldWidth is 444, the combo is 324 wide and the checkbox starts at x =
    // 436. The buttons stay 88 pixels from the right edge.
    bottom->OnResize = [this, bottom, nameLabel, typeLabel](TObject*) {
      const int32_t w = bottom->Width();
      const int32_t fieldWidth = std::max(w - 100 - 96, 40);
      nameLabel->SetBounds(8, 12, 88, 17);
      FFileNameEdit->SetBounds(100, 8, fieldWidth, 24);
      typeLabel->SetBounds(8, 42, 88, 17);
      FFilterCombo->SetBounds(100, 38, std::max(fieldWidth - 120, 40), 24);
      FShowHiddenBox->SetBounds(100 + std::max(fieldWidth - 120, 40) + 12, 41, 108, 17);
      FOKButton->SetBounds(w - 88, 8, 80, 25);
      FCancelButton->SetBounds(w - 88, 38, 80, 25);
      FStatusLabel->SetBounds(8, 68, std::max(w - 16, 0), 17);
    };
    // Both layouts are run once by hand so the controls have their places before any resize event
    // arrives.
    top->OnResize(top);
    bottom->OnResize(bottom);
    FFolderView->SetTabOrder(0);
    FFileList->SetTabOrder(1);

    // The root's info has an empty Name, so PathOfFolderNode gives the root path. HasChildren
    // makes the root expandable before anything has been listed.
    TTreeNode* root = FFolderView->Items().AddObject(nullptr, "/", NewInfo(std::string()));
    root->SetHasChildren(true);
  }

  TFolderNodeInfo* NewInfo(const std::string& Name) {
    // FInfos owns every node info for the form's lifetime; tree nodes only point into it.
    FInfos.push_back(std::make_unique<TFolderNodeInfo>());
    FInfos.back()->Name = Name;
    return FInfos.back().get();
  }

  int32_t ListAttr() const {
    // Hidden entries are asked for only while FShowHidden is set. Folders are always included so
    // they can be entered.
    return faDirectory | faSymLink | faSysFile | faReadOnly | faArchive | (FShowHidden ? faHidden : 0);
  }

  // ------------------------------------------------------------ folders

  std::string StartFolder() const {
    // The start folder is the first choice that works, in this order. First comes the folder of a
    // FileName that has a path part, joined onto InitialDir or cwd. Next is the nearest existing
    // folder at or above InitialDir. Last is cwd.
    const std::string cwd = GetCurrentDir().empty() ? std::string("/") : GetCurrentDir();
    const std::string initial = FDialog.InitialDir().empty() ? std::string() : JoinPath(cwd, FDialog.InitialDir());
    const std::string name = FDialog.FileName();
    if (name.find(PathDelim) != std::string::npos) {
      const std::string folder = ParentFolder(JoinPath(initial.empty() ? cwd : initial, name));
      if (DirectoryExists(folder)) return folder;
    }
    if (!initial.empty()) return NearestExistingFolder(initial);
    return NormalizePath(cwd);
  }

  /// Shows Folder (absolute) with the row named Focus current; false (and a
  /// status text) when it is no folder.
  bool GoTo(const std::string& Folder, const std::string& Focus) {
    // Normalising first makes the FFolder comparison below and the path edit use one form of each
    // path.
    const std::string folder = NormalizePath(Folder);
    if (!DirectoryExists(folder)) {
      SetStatus("Folder not found: " + DisplayText(folder));
      return false;
    }
    const bool changed = folder != FFolder;
    FFolder = folder;
    if (changed) FSelectionNames.clear();  // the edit's names now mean the new folder
    FPathEdit->SetText(folder);
    // Focus is also the only name kept selected.
    ReadFolder(Focus.empty() ? std::vector<std::string>{} : std::vector<std::string>{Focus}, Focus);
    FollowFolder();
    // OnFolderChange fires only on a real change, after the list and the tree already show the new
    // folder.
    if (changed && FDialog.OnFolderChange) FDialog.OnFolderChange(&FDialog);
    return true;
  }

  /// Reads the folder shown into the list, keeping the names in Keep selected.
  void ReadFolder(const std::vector<std::string>& Keep, const std::string& Focus) {
    std::vector<TFolderEntry> entries;
    // A non-zero result only sets the status text; the list is still filled from whatever entries
    // came back.
    const int32_t error = ListFolder(FFolder, ListAttr(), false, entries);
    SetStatus(error == 0 ? std::string() : std::string("Cannot read this folder"));
    // A typed pattern (FPattern) overrides the chosen filter until FilterPicked clears it.
    const std::vector<std::string>& patterns =
        FPattern.empty() ? FFilters[static_cast<size_t>(FFilterIndex) - 1].Patterns : FPatternList;
    std::vector<TListItem> items;
    items.reserve(entries.size());
    for (TFolderEntry& entry : entries) {
      const bool folder = (entry.Attr & faDirectory) != 0;
      // Folders are always listed; patterns filter only files.
      if (!folder && !MatchesAnyPattern(entry.Name, patterns)) continue;
      items.push_back({std::move(entry), folder, false});
    }
    FFileList->SetItems(std::move(items), Keep, Focus);
  }

  void GoUp() {
    // Going up focuses the folder just left: from "/a/b" it shows "/a" with row "b" focused. At
    // the root, nothing happens.
    if (FFolder != "/") GoTo(ParentFolder(FFolder), ExtractFileName(FFolder));
  }

  void Refresh() {
    // The selection and the focused row are captured before the tree rebuild and the re-read, so
    // they survive F5.
    std::vector<std::string> keep;
    for (const TListItem& item : FFileList->Items())
      if (item.Selected) keep.push_back(item.Entry.Name);
    const std::string focus = FFileList->FocusedItem() ? FFileList->FocusedItem()->Entry.Name : std::string();
    RebuildTree();
    // If the folder has gone, the dialog moves to the nearest existing one and drops the
    // selection.
    if (!DirectoryExists(FFolder)) {
      GoTo(NearestExistingFolder(FFolder), std::string());
      return;
    }
    ReadFolder(keep, focus);
    FollowFolder();
  }

  void SetShowHidden(bool Value) {
    // Both the checkbox and Ctrl+H come here. The box is set to match so both stay equal, and an
    // unchanged value does no refresh.
    if (Value == FShowHidden) return;
    FShowHidden = Value;
    FShowHiddenBox->SetChecked(Value);
    Refresh();
  }

  void ToggleHidden() { SetShowHidden(!FShowHidden); }

  void FocusPathEdit() {
    FPathEdit->SetFocus();
    FPathEdit->SelectAll();
  }

  void PathTyped() {
    // The typed text is joined onto the current folder. The focus moves to the list only on
    // success; otherwise GoTo leaves a status text.
    const std::string folder = JoinPath(FFolder, FPathEdit->Text());
    if (GoTo(folder, std::string())) FFileList->SetFocus();
  }

  void FilterPicked() {
    // The index is written back to the dialog at once; Execute restores the old one on cancel. Any
    // typed pattern is dropped, and no selection is kept across the re-read.
    FFilterIndex = FFilterCombo->ItemIndex() + 1;
    FPattern.clear();
    FDialog.SetFilterIndex(FFilterIndex);
    ReadFolder({}, std::string());
    if (FDialog.OnTypeChange) FDialog.OnTypeChange(&FDialog);
  }

  void SetStatus(const std::string& Text) { FStatusLabel->SetCaption(Text); }

  // ------------------------------------------------------------ the tree

  void LoadFolderNode(TTreeNode* Node) {
    TFolderNodeInfo& info = InfoOf(Node);
    // Loaded is set before listing, so a folder that cannot be read is not retried on every
    // expansion.
    if (info.Loaded) return;
    info.Loaded = true;
    std::vector<TFolderEntry> entries;
    Node->DeleteChildren();
    if (ListFolder(PathOfFolderNode(Node), faDirectory | faSymLink | (FShowHidden ? faHidden : 0), true, entries) != 0)
      return;
    for (const TFolderEntry& entry : entries) {
      // Entries without faDirectory are skipped, so the tree holds folders only.
      if ((entry.Attr & faDirectory) == 0) continue;
      TTreeNode* child = FFolderView->Items().AddChildObject(Node, DisplayText(entry.Name), NewInfo(entry.Name));
      // HasSubFolder decides whether the node shows an expand button before it is loaded.
      child->SetHasChildren(entry.HasSubFolder);
    }
  }

  void RebuildTree() {
    // RebuildTree collapses the tree back to an unloaded root. FFollowing guards OnChange while
    // the nodes, the selected one included, are deleted. Refresh calls FollowFolder afterwards to
    // expand the tree again.
    FFollowing = true;
    TTreeNode* root = FFolderView->Items().GetFirstNode();
    root->DeleteChildren();
    InfoOf(root).Loaded = false;
    root->SetHasChildren(true);
    FFollowing = false;
  }

  /// Expands the tree down to the folder shown and selects its node (the
  /// deepest one reached when a part is not shown).
  void FollowFolder() {
    FFollowing = true;
    TTreeNode* node = FFolderView->Items().GetFirstNode();
    // The leading delimiter is dropped and the rest is split into names: "/usr/lib" becomes
    // "usr/lib" with parts "usr" and "lib". After the last part, from is size + 1, which ends the
    // loop. For the root, path is empty and the root itself is selected.
    const std::string path = FFolder.size() > 1 ? FFolder.substr(1) : std::string();
    size_t from = 0;
    while (node && !path.empty() && from <= path.size()) {
      const size_t end = std::min(path.find(PathDelim, from), path.size());
      const std::string part = path.substr(from, end - from);
      from = end + 1;
      // Expanding a node loads its children through OnExpanding, so the search below sees them.
      node->Expand(false);
      TTreeNode* next = nullptr;
      for (int32_t i = 0; i < node->Count() && !next; ++i)
        if (InfoOf(node->Item(i)).Name == part) next = node->Item(i);
      // A part that is not among the children stops the walk at the deepest node found.
      if (!next) break;
      node = next;
    }
    node->Expand(false);  // the folders of the folder shown
    FFolderView->SetSelected(node);
    FFollowing = false;
  }

  // ------------------------------------------------------------ the list

  void ListSelectionChanged() {
    std::vector<std::string> files;
    // Only files go into the edit. Selecting only folders leaves the edit as it was but still
    // fires OnSelectionChange.
    for (const TListItem& item : FFileList->Items())
      if (item.Selected && !item.Folder) files.push_back(item.Entry.Name);
    if (!files.empty()) {
      FSelectionNames = files;
      // Several names are joined by QuoteNames so SplitTypedNames can take them apart again in
      // Accept.
      FSelectionText = files.size() == 1 ? files[0] : QuoteNames(files);
      FFileNameEdit->SetText(FSelectionText);
      FFileNameEdit->SetSelStart(INT32_MAX);
    }
    if (FDialog.OnSelectionChange) FDialog.OnSelectionChange(&FDialog);
  }

  void OpenItem(const TListItem& Item) {
    // Folders are entered; a file is accepted as if OK were pressed, using the edit text the
    // selection has already filled in.
    if (Item.Folder) {
      GoTo(JoinPath(FFolder, Item.Entry.Name), std::string());
      return;
    }
    Accept();
  }

  // ------------------------------------------------------------ accepting

  /// OK, Enter in the edit, or a file opened in the list.
  void Accept() {
    const std::string text = FFileNameEdit->Text();
    std::vector<std::string> paths;
    // If the edit still holds exactly the text the list selection put there, those names are used
    // as they are, with no default extension.
    if (!FSelectionNames.empty() && text == FSelectionText) {
      for (const std::string& name : FSelectionNames) paths.push_back(JoinPath(FFolder, name));
    } else if (text.empty()) {
      // An empty edit never closes the dialog. At most, it opens a focused, selected folder.
      if (const TListItem* item = FFileList->FocusedItem(); item && item->Folder && item->Selected)
        GoTo(JoinPath(FFolder, item->Entry.Name), std::string());
      return;
    } else {
      const std::vector<std::string> names = SplitTypedNames(text, FMulti);
      if (names.empty()) return;
      // A single name that is a folder or a wildcard pattern changes the view instead of being
      // accepted.
      if (names.size() == 1 && TypedFolderOrPattern(names[0])) return;
      // The default extension is chosen against the current filter's patterns, not against a typed
      // pattern.
      const std::vector<std::string>& patterns = FFilters[static_cast<size_t>(FFilterIndex) - 1].Patterns;
      for (const std::string& name : names)
        paths.push_back(ApplyDefaultExt(JoinPath(FFolder, name), patterns, FDialog.DefaultExt()));
    }
    if (!Acceptable(paths)) return;
    const std::string oldName = FDialog.FFileName;
    const std::vector<std::string> oldFiles = FDialog.FFiles;
    // FileName and Files are set before OnCanClose so the handler can read the choice; a refusal
    // restores the old values.
    FDialog.FFileName = paths.front();
    FDialog.FFiles = paths;
    bool canClose = true;
    if (FDialog.OnCanClose) FDialog.OnCanClose(&FDialog, canClose);
    if (!canClose) {
      FDialog.FFileName = oldName;
      FDialog.FFiles = oldFiles;
      return;
    }
    SetModalResult(mrOk);
  }

  /// A typed folder is shown, a typed pattern filters the list: true when
  /// the text was one of them.
  bool TypedFolderOrPattern(const std::string& Name) {
    const std::string path = JoinPath(FFolder, Name);
    if (DirectoryExists(path)) {
      GoTo(path, std::string());
      FFileNameEdit->SetText("");
      return true;
    }
    if (!HasWildcard(Name)) return false;
    // A pattern with a folder part ("sub/*.txt") shows that folder.
    const std::string folder = ParentFolder(path);
    if (HasWildcard(ExtractFilePath(Name)) || !DirectoryExists(folder)) {
      SetStatus("Folder not found: " + DisplayText(folder));
      return true;
    }
    FPattern = ExtractFileName(path);
    // ReadFolder holds a reference to the pattern list, so the one-entry list is stored in a
    // member.
    FPatternList = {FPattern};
    if (folder != FFolder) GoTo(folder, std::string());
    else ReadFolder({}, std::string());
    return true;
  }

  /// The Options' checks of the chosen paths; false (with a status text or
  /// the user's No) when one fails.
  bool Acceptable(const std::vector<std::string>& Paths) {
    const bool mustExist = FDialog.HasOption(ofFileMustExist);
    // ofFileMustExist implies the folder check as well.
    const bool pathMustExist = mustExist || FDialog.HasOption(ofPathMustExist);
    for (const std::string& path : Paths) {
      const std::string folder = ParentFolder(path);
      if (pathMustExist && !DirectoryExists(folder)) {
        SetStatus("Folder not found: " + DisplayText(folder));
        return false;
      }
      if (mustExist && !FileExists(path)) {
        SetStatus("File not found: " + DisplayText(ExtractFileName(path)));
        return false;
      }
    }
    // Each existing file is asked about in turn, and the first answer other than Yes stops the
    // acceptance.
    if (FSaving && FDialog.HasOption(ofOverwritePrompt))
      for (const std::string& path : Paths)
        if (FileExists(path) &&
            MessageDlg(DisplayText(ExtractFileName(path)) + " already exists. Replace it?", mtWarning,
                       MsgDlgButton(mbYes) | MsgDlgButton(mbNo)) != mrYes)
          return false;
    return true;
  }

  TOpenDialog& FDialog;
  const bool FSaving;
  bool FMulti = false;
  bool FShowHidden = false;
  // Set by a handled shortcut and cleared by the next KeyPress or KeyUp.
  bool FSwallowChar = false;
  // True while the code itself changes the tree selection, so OnChange does not navigate.
  bool FFollowing = false;
  std::vector<TFilterEntry> FFilters;
  // 1-based index into FFilters.
  int32_t FFilterIndex = 1;
  std::string FFolder;
  std::string FPattern;  // typed pattern, in place of the filter's
  std::vector<std::string> FPatternList;
  std::vector<std::string> FSelectionNames;  // the files the list selection put into the edit
  // The exact edit text built from FSelectionNames. Accept compares the edit against it to tell an
  // untouched selection from typed text.
  std::string FSelectionText;
  std::vector<std::unique_ptr<TFolderNodeInfo>> FInfos;

  TEdit* FPathEdit = nullptr;
  TButton* FUpButton = nullptr;
  TTreeView* FFolderView = nullptr;
  TFileListGrid* FFileList = nullptr;
  TEdit* FFileNameEdit = nullptr;
  TComboBox* FFilterCombo = nullptr;
  TCheckBox* FShowHiddenBox = nullptr;
  TButton* FOKButton = nullptr;
  TButton* FCancelButton = nullptr;
  TLabel* FStatusLabel = nullptr;
};

bool TOpenDialog::Execute() {
  // FilterPicked writes the index into the dialog while the form runs, so a cancel puts the old
  // index back.
  const int32_t oldIndex = FFilterIndex;
  TFileDialogForm form(*this, Saving());
  form.SetName(FormName());
  form.SetCaption(Title().empty() ? DefaultTitle() : Title());
  form.Start();
  if (RunDialog(form) == mrOk) return true;
  FFilterIndex = oldIndex;
  return false;
}

}  // namespace vexa
