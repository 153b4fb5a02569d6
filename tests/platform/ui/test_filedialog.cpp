// The file dialogs scripted through the modal handler by component names,
// over a fixture folder: typed texts and keys against the result, FileName,
// Files, the folder shown, the list and the status line.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Vexa_fileutils.h"
#include "platform/ui/Vexa_dialogs.h"
#include "platform/ui/Vexa_stdctrls.h"
#include "platform/ui/Vexa_treeview.h"
#include "platform/ui/internal/Vexa_filelist.h"
#include "support/ControlTest.h"
#include "support/TempDir.h"

namespace vexa::testing {
namespace {

namespace fs = std::filesystem;
using TNames = std::vector<std::string>;
using dialogs_detail::TFileListGrid;

// Looks the component up by name and casts it to T. A missing name and a control of another type
// both throw EComponentError with the name, so a script step that targets a renamed control fails
// loudly instead of crashing.
template <typename T = TControl>
T& Child(TForm& Form, const std::string& Name) {
  auto* control = dynamic_cast<T*>(Form.FindComponent(Name));
  if (!control) throw EComponentError("no control " + Name);
  return *control;
}

/// What a script does with the open dialog.
class TScript {
public:
  // Messages and Answer are references to objects owned by FileDialogTest::Run for the length of
  // one Execute, so a TScript must not be kept past the modal handler call that made it.
  TScript(TForm& Form, std::vector<std::string>& Messages, TModalResult& Answer)
      : Form(Form), FMessages(Messages), FAnswer(Answer) {}

  // Looked up again on every call rather than cached; each helper below reaches the list through
  // this.
  TFileListGrid& List() { return Child<TFileListGrid>(Form, "FileList"); }
  /// Names of the list's rows, in order.
  TNames Rows() {
    TNames names;
    // Takes Entry.Name, the raw name bytes, not the display text. This lets tests compare names
    // holding newlines or invalid UTF-8.
    for (const auto& item : List().Items()) names.push_back(item.Entry.Name);
    return names;
  }
  // Returns a 1-based row because row 0 of the grid is the header that ClickHeader targets. For
  // example, the first item gives row 1. An absent name throws.
  int32_t RowOf(const std::string& Name) {
    const TNames rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i] == Name) return static_cast<int32_t>(i) + 1;
    throw EComponentError("no row " + Name);
  }
  // Types into whatever control has the focus, so a script must focus the right control first.
  void Type(const std::string& Text) { Sim.Type(Text); }
  /// Replaces the focused edit's text by typing.
  void Retype(const std::string& Text) {
    // End, then Shift+Home, selects the whole text so the typed text replaces it. Typing without
    // this would insert at the caret.
    Key(VK_END);
    Key(VK_HOME, ShiftBit(ssShift));
    Type(Text);
  }
  /// Escape, unless the dialog has closed already.
  void Escape() {
    // The check keeps a trailing Escape harmless after Enter or a click has already closed the
    // dialog.
    if (Form.ModalResult() == mrNone) Key(VK_ESCAPE);
  }
  // The modifiers hold for this one press and are then cleared, so a following Type or click is
  // not shifted by accident.
  void Key(uint16_t Key, TShiftState Modifiers = 0) {
    Sim.SetModifiers(Modifiers);
    Sim.PressKey(Key);
    Sim.SetModifiers(0);
  }
  void Focus(const std::string& Name) { Child<TWinControl>(Form, Name).SetFocus(); }
  void Click(const std::string& Name) { Sim.ClickControl(Child(Form, Name)); }
  void MoveToRow(const std::string& Name) {
    // Aims 30 pixels right and 5 down inside the row's first cell, which puts the pointer on the
    // name and not on a cell border.
    const TRect r = List().CellRect(0, RowOf(Name));
    Sim.MoveTo(List(), r.Left + 30, r.Top + 5);
  }
  // Modifiers such as Ctrl or Shift let the tests build toggled and ranged selections. They are
  // cleared after the click.
  void ClickRow(const std::string& Name, TShiftState Modifiers = 0) {
    MoveToRow(Name);
    Sim.SetModifiers(Modifiers);
    Sim.Click();
    Sim.SetModifiers(0);
  }
  void DoubleClickRow(const std::string& Name) {
    MoveToRow(Name);
    Sim.DoubleClick();
  }
  // Col 0 is the Name header, 1 Size and 2 Modified, as the sorting test uses them.
  void ClickHeader(int32_t Col) {
    const TRect r = List().CellRect(Col, 0);
    Sim.MoveTo(List(), r.Left + 20, r.Top + 5);
    Sim.Click();
  }
  /// The answer the next message box gets.
  void Answer(TModalResult Result) { FAnswer = Result; }
  // Reads the path edit, so this is the folder text as shown, including a typed path that was
  // refused.
  std::string Folder() { return Child(Form, "PathEdit").Text(); }
  std::string Status() { return Child(Form, "StatusLabel").Caption(); }
  std::string NameText() { return Child(Form, "FileNameEdit").Text(); }

  TForm& Form;
  TInputSimulator Sim;

private:
  std::vector<std::string>& FMessages;
  // This is the answer Run's handler reads when a MessageDialog opens. Only mrYes clicks
  // YesButton; anything else clicks NoButton.
  TModalResult& FAnswer;
};

/// A folder of folders and files (and a hidden file and folder); files have
/// known sizes and times.
class FileDialogTest : public ControlsTest {
protected:
  // Builds the fixture under a fresh temp folder. There are three visible folders (alpha holds
  // inner), one dot-folder, three visible files and one dot-file.
  void SetUp() override {
    ControlsTest::SetUp();
    Root = FDir.Path().string();
    for (const char* folder : {"alpha/inner", "Beta", "gamma", ".dotdir"}) fs::create_directories(FDir.Path() / folder);
    int64_t folderTime = 1500000000;
    // The folders get times 1500000000, 1500000001 and 1500000002 in the order alpha, Beta, gamma.
    // This is why sorting by Modified lists them in that order.
    for (const char* folder : {"alpha", "Beta", "gamma"}) SetTime(folder, folderTime++);
    // The sizes 1234, 5 and 2000000 and the times 1700000000, 1600000000 and 1650000000 give
    // different orders by size and by time, so the header tests can tell the sorts apart.
    Write("data.csv", 1234, 1700000000);
    Write("notes.txt", 5, 1600000000);
    Write("Report.TXT", 2000000, 1650000000);
    Write(".hidden.txt", 1, 1600000000);
  }
  // The time is set after writing, because the write itself would set the modification time to
  // now.
  void Write(const std::string& Name, size_t Size, int64_t Time) {
    FDir.Write(Name, std::string(Size, 'x'));
    SetTime(Name, Time);
  }
  // Sets both the access and the modification time to Time whole seconds. The result of utimensat
  // is not checked.
  void SetTime(const std::string& Name, int64_t Time) {
    const timespec times[2] = {{Time, 0}, {Time, 0}};
    ::utimensat(AT_FDCWD, FDir.File(Name).c_str(), times, 0);
  }
  // An empty name gives Root itself, which tests use as "the start folder is still shown".
  std::string P(const std::string& Name) const { return Name.empty() ? Root : Root + "/" + Name; }

  /// Runs the dialog with the script; message boxes are answered with the
  /// script's answer and their texts recorded.
  bool Run(TOpenDialog& Dialog, const std::function<void(TScript&)>& Script) {
    // Defaults to mrCancel, so a message box that no script has prepared for is answered with No.
    TModalResult answer = mrCancel;
    // Cleared on each Run, so every Execute records only its own message boxes.
    Messages.clear();
    // The handler runs for every modal form, including message boxes opened from inside the dialog
    // while the script is still running.
    SetModalHandler([&](TForm& form) {
      if (form.Name() == "MessageDialog") {
        Messages.push_back(Child(form, "MessageLabel").Caption());
        TInputSimulator sim;
        sim.ClickControl(Child(form, answer == mrYes ? "YesButton" : "NoButton"));
        return;
      }
      // The folder and the status are read after the script returns, so they show the state at the
      // end, even after Enter or Escape has set the modal result.
      TScript script(form, Messages, answer);
      Script(script);
      EndFolder = script.Folder();
      EndStatus = script.Status();
    });
    // Only an empty InitialDir is replaced, so tests that set their own folder keep it.
    if (Dialog.InitialDir().empty()) Dialog.SetInitialDir(Root);
    return Dialog.Execute();
  }

  TempDir FDir;
  std::string Root;
  std::vector<std::string> Messages;
  std::string EndFolder, EndStatus;
};

// Each case runs a fresh dialog whose FileName starts as "start.txt". An empty fileName in a case
// means the script must leave it unchanged.
TEST_F(FileDialogTest, TypedTextsAndKeys) {
  struct TCase {
    std::string label;
    std::function<void(TOpenDialog&)> setup;
    std::function<void(TScript&)> script;
    bool result;
    std::string fileName;  // "" : unchanged ("start.txt")
    std::string folder;
    std::string status;
    TNames messages;
  };
  const auto none = [](TOpenDialog&) {};
  // ORs the bits into the current options, so the default options stay set.
  const auto options = [](TOpenOptions O) { return [O](TOpenDialog& d) { d.SetOptions(d.Options() | O); }; };
  // Enter after the text either accepts or navigates. The following Escape cancels only when the
  // dialog is still open, so cases that only navigate end with false and the folder they reached.
  const auto typed = [](const std::string& Text) {
    return [Text](TScript& s) {
      s.Retype(Text + "\r");
      s.Escape();  // closes a dialog still open
    };
  };
  // A typed folder name navigates instead of accepting. A missing file is accepted unless
  // ofFileMustExist is set. A refused name leaves the dialog open with a status line and no
  // message box.
  const std::vector<TCase> cases = {
      {"a name", none, typed("data.csv"), true, P("data.csv"), P(""), "", {}},
      {"a folder", none, typed("alpha"), false, "", P("alpha"), "", {}},
      {"relative through ..", none, typed("alpha/../gamma"), false, "", P("gamma"), "", {}},
      {"the parent", none, typed(".."), false, "", fs::path(Root).parent_path().string(), "", {}},
      {"an absolute folder", none, typed(P("Beta")), false, "", P("Beta"), "", {}},
      {"a missing name", none, typed("missing.csv"), true, P("missing.csv"), P(""), "", {}},
      {"a missing name that must exist", options(OpenOptionBit(ofFileMustExist)), typed("missing.csv"), false, "",
       P(""), "File not found: missing.csv", {}},
      {"a folder that must exist", options(OpenOptionBit(ofPathMustExist)), typed("nodir/x.csv"), false, "", P(""),
       "Folder not found: " + P("nodir"), {}},
      {"a name in a sub-folder", options(OpenOptionBit(ofFileMustExist)), typed("alpha/../data.csv"), true,
       P("data.csv"), P(""), "", {}},
      {"the filter's extension",
       [](TOpenDialog& d) {
         // FilterIndex stays at its default of 1, so the *.csv entry supplies the extension ahead
         // of DefaultExt: "new" becomes "new.csv".
         d.SetFilter("CSV|*.csv|All|*");
         d.SetDefaultExt("txt");
       },
       typed("new"), true, P("new.csv"), P(""), "", {}},
      {"DefaultExt under a filter without *.ext",
       [](TOpenDialog& d) {
         // Index 2 selects "*", which has no *.ext. The extension then comes from DefaultExt,
         // whose leading dot is accepted: "new" becomes "new.txt".
         d.SetFilter("CSV|*.csv|All|*");
         d.SetFilterIndex(2);
         d.SetDefaultExt(".txt");
       },
       typed("new"), true, P("new.txt"), P(""), "", {}},
      {"an extension typed", [](TOpenDialog& d) { d.SetDefaultExt("txt"); }, typed("new.dat"), true, P("new.dat"),
       P(""), "", {}},
      {"Enter in the list opens a folder",
       none,
       [](TScript& s) {
         // Clicking the row selects alpha and focuses the list, and Enter on a folder row opens it
         // rather than accepting it.
         s.ClickRow("alpha");
         s.Key(VK_RETURN);
       },
       false, "", P("alpha"), "", {}},
      {"a double click accepts a file", none, [](TScript& s) { s.DoubleClickRow("notes.txt"); }, true, P("notes.txt"),
       P(""), "", {}},
      {"Backspace goes up",
       none,
       [](TScript& s) {
         // The double click enters alpha. Backspace in the list then goes back to Root.
         s.DoubleClickRow("alpha");
         s.Focus("FileList");
         s.Key(VK_BACK);
       },
       false, "", P(""), "", {}},
      {"Alt+Up goes up from the edit", none, [](TScript& s) { s.Key(VK_UP, ShiftBit(ssAlt)); }, false, "",
       fs::path(Root).parent_path().string(), "", {}},
      {"letters jump to names",
       none,
       [](TScript& s) {
         // Type-ahead in the list: "g" jumps to gamma and "n" then jumps to notes.txt, which Enter
         // accepts.
         s.Focus("FileList");
         s.Type("gn");  // gamma, then notes.txt
         s.Key(VK_RETURN);
       },
       true, P("notes.txt"), P(""), "", {}},
      {"a typed pattern",
       none,
       [](TScript& s) {
         // A typed wildcard filters the list instead of accepting. Folders stay listed, and *.TXT
         // matches notes.txt regardless of ASCII case.
         s.Retype("*.TXT\r");
         EXPECT_EQ(s.Rows(), (TNames{"alpha", "Beta", "gamma", "notes.txt", "Report.TXT"}));
         s.ClickRow("Report.TXT");
         s.Click("OKButton");
       },
       true, P("Report.TXT"), P(""), "", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("start.txt");
    c.setup(dialog);
    EXPECT_EQ(Run(dialog, c.script), c.result);
    EXPECT_EQ(dialog.FileName(), c.fileName.empty() ? std::string("start.txt") : c.fileName);
    // Files holds exactly one name after an accepted single choice and is empty after a cancel.
    EXPECT_EQ(dialog.Files(), c.result ? TNames{c.fileName} : TNames{});
    EXPECT_EQ(EndFolder, c.folder);
    EXPECT_EQ(EndStatus, c.status);
    EXPECT_EQ(Messages, c.messages);
  }
}

// Runs once answering No and once answering Yes, each with a new dialog.
TEST_F(FileDialogTest, SaveDialogAsksBeforeReplacing) {
  for (const TModalResult answer : {mrNo, mrYes}) {
    TSaveDialog dialog(nullptr);
    dialog.SetOptions(dialog.Options() | OpenOptionBit(ofOverwritePrompt));
    const bool result = Run(dialog, [answer](TScript& s) {
      EXPECT_EQ(s.Form.Name(), "SaveDialog");
      s.Answer(answer);
      // Typed straight into the empty name edit. data.csv exists in the fixture, so the overwrite
      // message appears.
      s.Type("data.csv\r");
      // With No the dialog stays open and the trailing Escape cancels it. With Yes it has already
      // closed and the Escape does nothing.
      if (answer == mrNo) {
        EXPECT_EQ(s.Form.ModalResult(), mrNone);  // No keeps the dialog
      }
      s.Escape();
    });
    EXPECT_EQ(result, answer == mrYes);
    EXPECT_EQ(Messages, TNames{"data.csv already exists. Replace it?"});
    // The dialog had no FileName before, so a cancelled run leaves it empty.
    EXPECT_EQ(dialog.FileName(), answer == mrYes ? P("data.csv") : std::string());
  }
  // A new name is not asked about.
  TSaveDialog fresh(nullptr);
  // Replaces all options with the overwrite prompt only.
  fresh.SetOptions(OpenOptionBit(ofOverwritePrompt));
  // No Escape is needed because the new name is accepted at once.
  EXPECT_TRUE(Run(fresh, [](TScript& s) { s.Type("fresh.csv\r"); }));
  EXPECT_TRUE(Messages.empty());
}

TEST_F(FileDialogTest, ListOrderSortingAndHiddenNames) {
  TOpenDialog dialog(nullptr);
  dialog.SetFileName("start.txt");
  Run(dialog, [this](TScript& s) {
    // Folders first, then files; names ASCII case-insensitive.
    EXPECT_EQ(s.Rows(), (TNames{"alpha", "Beta", "gamma", "data.csv", "notes.txt", "Report.TXT"}));
    // Ascending by size. Files order as 5, 1234 and 2000000 bytes, while folders keep their own
    // block ahead of them.
    s.ClickHeader(1);  // Size: 5, 1234, 2000000
    EXPECT_EQ(s.Rows(), (TNames{"alpha", "Beta", "gamma", "notes.txt", "data.csv", "Report.TXT"}));
    // A second click on the same header reverses both blocks, but the folders still come first.
    s.ClickHeader(1);  // reversed, folders still first
    EXPECT_EQ(s.Rows(), (TNames{"gamma", "Beta", "alpha", "Report.TXT", "data.csv", "notes.txt"}));
    // Modified, ascending again because the column changed.
    s.ClickHeader(2);  // Modified: 1600000000, 1650000000, 1700000000
    EXPECT_EQ(s.Rows(), (TNames{"alpha", "Beta", "gamma", "notes.txt", "Report.TXT", "data.csv"}));
    s.Focus("FileNameEdit");
    // Ctrl+H toggles the hidden-names box even while the name edit has the focus, without typing
    // into the edit.
    s.Key('H', ShiftBit(ssCtrl));
    EXPECT_TRUE(Child<TCheckBox>(s.Form, "ShowHiddenBox").Checked());
    EXPECT_EQ(s.NameText(), "start.txt");  // Ctrl+H typed no Backspace
    // Back to sorting by name, where the dot-names sort ahead of letters in each block.
    s.ClickHeader(0);
    EXPECT_EQ(s.Rows(),
              (TNames{".dotdir", "alpha", "Beta", "gamma", ".hidden.txt", "data.csv", "notes.txt", "Report.TXT"}));
    // Unchecking hides the two dot-names again, which leaves 6 rows.
    s.Click("ShowHiddenBox");
    EXPECT_EQ(s.Rows().size(), 6u);
    // The tree shows the folder's children in the same order, dot-names hidden.
    auto& tree = Child<TTreeView>(s.Form, "FolderView");
    ASSERT_NE(tree.Selected(), nullptr);
    TNames children;
    // Collects the texts of the selected tree node's children, which is the node of the folder
    // shown.
    for (int32_t i = 0; i < tree.Selected()->Count(); ++i) children.push_back(tree.Selected()->Item(i)->Text());
    EXPECT_EQ(children, (TNames{"alpha", "Beta", "gamma"}));
    EXPECT_TRUE(tree.Selected()->Item(0)->HasChildren());   // alpha holds inner
    EXPECT_FALSE(tree.Selected()->Item(1)->HasChildren());  // Beta holds nothing
    (void)this;
  });
}

// The same dialog is run several times, so Files and FileName carry over between runs when a run
// is cancelled.
TEST_F(FileDialogTest, MultiSelectionInListOrder) {
  TOpenDialog dialog(nullptr);
  dialog.SetOptions(dialog.Options() | OpenOptionBit(ofAllowMultiSelect) | OpenOptionBit(ofFileMustExist));
  int32_t selectionChanges = 0;
  // Counts every selection change and checks that the dialog, not the form, is the sender.
  dialog.OnSelectionChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &dialog);
    ++selectionChanges;
  };
  EXPECT_TRUE(Run(dialog, [](TScript& s) {
    s.ClickRow("Report.TXT");
    s.ClickRow("data.csv", ShiftBit(ssCtrl));
    // The edit lists the selected names in list order, not in click order.
    EXPECT_EQ(s.NameText(), "\"data.csv\" \"Report.TXT\"");  // list order
    s.ClickRow("notes.txt", ShiftBit(ssCtrl));
    s.ClickRow("data.csv", ShiftBit(ssCtrl));  // toggled off
    EXPECT_EQ(s.NameText(), "\"notes.txt\" \"Report.TXT\"");
    s.Click("OKButton");
  }));
  EXPECT_EQ(dialog.Files(), (TNames{P("notes.txt"), P("Report.TXT")}));
  EXPECT_EQ(dialog.FileName(), P("notes.txt"));
  // Four clicks in the first run produce more than three changes.
  EXPECT_GT(selectionChanges, 3);

  EXPECT_TRUE(Run(dialog, [](TScript& s) {
    s.ClickRow("gamma");
    // A Shift range from gamma to notes.txt covers gamma, data.csv and notes.txt. Only the files
    // enter the name edit.
    s.ClickRow("notes.txt", ShiftBit(ssShift));  // gamma ... notes.txt; folders are no files
    EXPECT_EQ(s.NameText(), "\"data.csv\" \"notes.txt\"");
    s.Focus("FileList");
    // Ctrl+A in the list selects every file row.
    s.Key('A', ShiftBit(ssCtrl));
    EXPECT_EQ(s.NameText(), "\"data.csv\" \"notes.txt\" \"Report.TXT\"");
    s.Key(VK_RETURN);
  }));
  EXPECT_EQ(dialog.Files(), (TNames{P("data.csv"), P("notes.txt"), P("Report.TXT")}));

  // Typed lists keep the typed order; a missing one stops the dialog.
  EXPECT_TRUE(Run(dialog, [](TScript& s) { s.Retype("\"notes.txt\" \"data.csv\"\r"); }));
  // Typed quoted names keep the typed order: notes.txt before data.csv.
  EXPECT_EQ(dialog.Files(), (TNames{P("notes.txt"), P("data.csv")}));
  EXPECT_FALSE(Run(dialog, [](TScript& s) {
    s.Retype("\"notes.txt\" \"gone\"\r");
    s.Escape();
  }));
  // The first missing name is named in the status line and the dialog stays open until the Escape.
  EXPECT_EQ(EndStatus, "File not found: gone");
  EXPECT_EQ(dialog.Files(), (TNames{P("notes.txt"), P("data.csv")}));  // cancel changes nothing
}

TEST_F(FileDialogTest, RefreshAfterOutsideRemovalAndPathEdit) {
  TOpenDialog dialog(nullptr);
  int32_t folderChanges = 0;
  // Counted across the whole run; 519 expects exactly three.
  dialog.OnFolderChange = [&](TObject*) { ++folderChanges; };
  Run(dialog, [&](TScript& s) {
    // Ctrl+L moves the focus to the path edit.
    s.Key('L', ShiftBit(ssCtrl));
    EXPECT_EQ(s.Form.ActiveControl(), &Child(s.Form, "PathEdit"));
    s.Type("alpha/inner\r");
    EXPECT_EQ(s.Folder(), P("alpha/inner"));
    // Deletes the shown folder from outside the dialog. F5 then falls back to Root, the nearest
    // existing parent.
    fs::remove_all(FDir.Path() / "alpha");
    s.Key(VK_F5);
    EXPECT_EQ(s.Folder(), P(""));
    s.Focus("PathEdit");
    // End puts the caret after Root's text, so "/nowhere" forms P("nowhere").
    s.Key(VK_END);
    s.Type("/nowhere\r");
    EXPECT_EQ(s.Status(), "Folder not found: " + P("nowhere"));
    EXPECT_EQ(s.Rows(), (TNames{"Beta", "gamma", "data.csv", "notes.txt", "Report.TXT"}));  // still shown
    EXPECT_EQ(s.Folder(), P("nowhere"));  // the typed text stays to be mended
    s.Escape();
  });
  // One change for the start folder, one for alpha/inner and one for the fall-back to Root. The
  // refused path adds none.
  EXPECT_EQ(folderChanges, 3);  // start, alpha/inner, back
}

TEST_F(FileDialogTest, EscapeClosesAnOpenFilterListFirst) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("CSV (*.csv)|*.csv|Text|*.txt;*.TXT");
  int32_t typeChanges = 0;
  // Fires only for the move to the second filter, and FilterIndex already reads 2 inside the
  // handler.
  dialog.OnTypeChange = [&](TObject*) {
    ++typeChanges;
    EXPECT_EQ(dialog.FilterIndex(), 2);
  };
  EXPECT_FALSE(Run(dialog, [](TScript& s) {
    // Filter 1 (*.csv) lists the folders and data.csv only.
    EXPECT_EQ(s.Rows(), (TNames{"alpha", "Beta", "gamma", "data.csv"}));
    s.Focus("FilterCombo");
    s.Key(VK_DOWN);  // the next filter
    EXPECT_EQ(s.Rows(), (TNames{"alpha", "Beta", "gamma", "notes.txt", "Report.TXT"}));
    // Alt+Down opens the drop-down list; the first Escape closes only that list.
    s.Key(VK_DOWN, ShiftBit(ssAlt));
    EXPECT_TRUE(Child<TComboBox>(s.Form, "FilterCombo").DroppedDown());
    s.Key(VK_ESCAPE);
    EXPECT_FALSE(Child<TComboBox>(s.Form, "FilterCombo").DroppedDown());
    EXPECT_EQ(s.Form.ModalResult(), mrNone);
    s.Key(VK_ESCAPE);
    EXPECT_EQ(s.Form.ModalResult(), mrCancel);
  }));
  EXPECT_EQ(typeChanges, 1);
  // Cancelling restores the FilterIndex the dialog had before Execute.
  EXPECT_EQ(dialog.FilterIndex(), 1);  // cancel changes nothing
}

TEST_F(FileDialogTest, OnCanCloseMayRefuse) {
  TOpenDialog dialog(nullptr);
  std::vector<std::string> asked;
  // Refuses the first request and allows the next one. FileName already holds the chosen full path
  // when the handler runs.
  dialog.OnCanClose = [&](TObject*, bool& CanClose) {
    asked.push_back(dialog.FileName());
    CanClose = asked.size() > 1;
  };
  EXPECT_TRUE(Run(dialog, [](TScript& s) {
    // The nine Backspaces clear whatever the edit holds before the name is typed.
    s.Type("\b\b\b\b\b\b\b\b\bdata.csv\r");
    // The refused Enter leaves the dialog open.
    EXPECT_EQ(s.Form.ModalResult(), mrNone);
    s.Click("OKButton");
  }));
  EXPECT_EQ(asked, (TNames{P("data.csv"), P("data.csv")}));
}

TEST_F(FileDialogTest, ByteNamesComeBackUnchanged) {
  // The names hold a newline, invalid UTF-8 bytes, and 255 bytes in a single name.
  const std::string newline = "line\nbreak.txt", invalid = "\xff\xfe.txt", longName = std::string(255, 'n');
  for (const std::string& name : {newline, invalid, longName}) FDir.Write(name, "x");
  for (const std::string& name : {newline, invalid, longName}) {
    // The trace uses the display form because the raw bytes would garble the test output.
    SCOPED_TRACE(dialogs_detail::DisplayText(name));
    TOpenDialog dialog(nullptr);
    dialog.SetOptions(OpenOptionBit(ofFileMustExist));
    // The row is found by its raw name, so this also checks that the list keeps the bytes.
    EXPECT_TRUE(Run(dialog, [&name](TScript& s) { s.DoubleClickRow(name); }));
    EXPECT_EQ(dialog.FileName(), P(name));
  }
}

TEST_F(FileDialogTest, ForcedHiddenNamesAndFixedSize) {
  TOpenDialog dialog(nullptr);
  // The defaults are ofHideReadOnly and ofEnableSizing.
  EXPECT_EQ(dialog.Options(), OpenOptionBit(ofHideReadOnly) | OpenOptionBit(ofEnableSizing));
  // SetOptions replaces the bits. Dropping ofEnableSizing gives the fixed dialog border and the
  // 640 × 440 size checked below.
  dialog.SetOptions(OpenOptionBit(ofForceShowHidden));  // and no ofEnableSizing
  Run(dialog, [](TScript& s) {
    EXPECT_TRUE(Child<TCheckBox>(s.Form, "ShowHiddenBox").Checked());
    EXPECT_EQ(s.Rows().front(), ".dotdir");
    EXPECT_EQ(s.Form.BorderStyle(), bsDialog);
    EXPECT_EQ(s.Form.Width(), 640);
    EXPECT_EQ(s.Form.Height(), 440);
  });
  TOpenDialog sizeable(nullptr);
  Run(sizeable, [](TScript& s) {
    EXPECT_EQ(s.Form.BorderStyle(), bsSizeable);
    // After the resize, CancelButton sits 88 pixels from the right edge and FileList is 190 pixels
    // narrower than the form.
    s.Form.SetBounds(0, 0, 900, 600);  // the panels lay out their controls again
    EXPECT_EQ(Child(s.Form, "CancelButton").Left(), 900 - 88);
    EXPECT_EQ(Child(s.Form, "FileList").Width(), 900 - 190);
  });
}

TEST_F(FileDialogTest, DesignTimeUse) {
  // A missing file as the initial name: its folder is shown, the edit holds
  // its name; cancelling keeps every property.
  TOpenDialog dialog(nullptr);
  // An empty InitialDir is replaced by Root in Run. The folder of FileName still wins: alpha is
  // shown.
  dialog.SetInitialDir("");
  dialog.SetFileName(P("alpha/missing.bmp"));
  dialog.SetFilter("Bitmaps|*.bmp");
  // The filter has one entry, so 7 is out of range. A cancelled run keeps it unchanged.
  dialog.SetFilterIndex(7);
  std::string edit;
  const bool result = Run(dialog, [&](TScript& s) {
    edit = s.NameText();
    s.Click("CancelButton");
  });
  EXPECT_FALSE(result);
  EXPECT_EQ(edit, "missing.bmp");
  EXPECT_EQ(EndFolder, P("alpha"));
  EXPECT_EQ(dialog.FileName(), P("alpha/missing.bmp"));
  EXPECT_EQ(dialog.FilterIndex(), 7);
  EXPECT_TRUE(dialog.Files().empty());
}

}  // namespace
}  // namespace vexa::testing
