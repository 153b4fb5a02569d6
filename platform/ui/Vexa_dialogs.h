#pragma once
/// @file
/// File and colour dialogs, message boxes and the printer.
///
/// The dialogs are modal forms made of the framework's own controls, so a
/// test scripts them through the modal handler by component name:
///
/// | dialog        | form name       | children |
/// |---------------|-----------------|----------|
/// | TOpenDialog   | "OpenDialog"    | "PathEdit", "UpButton", "FolderView", "FileList", "FileNameEdit", "FilterCombo", "ShowHiddenBox", "OKButton", "CancelButton", "StatusLabel" |
/// | TSaveDialog   | "SaveDialog"    | the same |
/// | TColorDialog  | "ColorDialog"   | "Color0" ... "Color15", "HexEdit", "OKButton", "CancelButton" |
/// | MessageDlg    | "MessageDialog" | "MessageLabel", "YesButton", "NoButton", "OKButton", "CancelButton" (those asked for) |
///
/// The file dialogs browse one folder at a time: the folder tree and the
/// file list (folders first, then the files the selected filter or a typed
/// pattern lets through) follow the folder shown; OK or Enter in the name
/// edit accepts the typed names, opens a typed folder or sets a typed
/// pattern (see TOpenDialog). The hex edit of the colour dialog holds the
/// colour as RRGGBB and starts with Color; clicking a colour cell puts its
/// colour into the hex edit. Execute is true when the form closed with mrOk.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_forms.h"

namespace vexa {

/// Base of the dialogs: Execute shows the dialog modally.
class VEXA_API TCommonDialog : public TComponent {
public:
  /// Creates a dialog owned by AOwner.
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  /// Shows the dialog; true when the user confirmed it.
  virtual bool Execute() = 0;
  /// Window caption ("" gives the dialog's usual title).
  ///@{
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  ///@}
  /// Fired before the dialog form is shown.
  TNotifyEvent OnShow;
  /// Fired after the dialog form closed.
  TNotifyEvent OnClose;

protected:
  /// Runs a prepared dialog form modally with the events; returns its result.
  TModalResult RunDialog(TForm& Form);

private:
  std::string FTitle;
};

/// Options of the file dialogs (the platform's names). Acting:
/// ofOverwritePrompt (save dialog), ofFileMustExist, ofPathMustExist,
/// ofAllowMultiSelect, ofForceShowHidden and ofEnableSizing; the others
/// are stored.
enum TOpenOption : uint8_t {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
/// Set of TOpenOption ordinals as bits.
using TOpenOptions = uint32_t;
/// The bit of one option in a TOpenOptions.
constexpr TOpenOptions OpenOptionBit(TOpenOption Option) { return TOpenOptions{1} << Option; }
/// Options of a new file dialog: ofHideReadOnly and ofEnableSizing.
constexpr TOpenOptions DefaultOpenOptions = OpenOptionBit(ofHideReadOnly) | OpenOptionBit(ofEnableSizing);

/// Asks for the name of a file to open: a sizeable modal form (640 x 440)
/// with the folder shown in "PathEdit" (a typed folder and Enter go there),
/// "UpButton", the folder tree "FolderView", the list "FileList" (Name, Size,
/// Modified; folders first; a header click sorts, a second one reverses),
/// "FileNameEdit", the filter list "FilterCombo", "ShowHiddenBox", the two
/// buttons and "StatusLabel".
///
/// - Start: in FileName's folder when it has one that exists, else in
///   InitialDir, else its nearest existing parent, else the working folder;
///   the edit starts with FileName's name.
/// - Keys: Enter or a double click in the list opens a folder and accepts
///   a file; Backspace (list, tree) and Alt+Up go up; a letter jumps to the
///   next name starting with it; F5 reads the folder again (a vanished
///   folder gives way to its nearest existing parent); Ctrl+H and the box
///   show dot-names; Ctrl+L focuses PathEdit; Escape cancels (an open filter
///   list only closes).
/// - OK, or Enter in the edit: an empty edit opens the selected folder; an
///   existing folder (absolute, relative to the folder shown, "..") is
///   shown; a text with '*' or '?' becomes the list's pattern; otherwise the
///   names (one, or "a" "b" with ofAllowMultiSelect) are taken relative to
///   the folder shown, DefaultExt is added where no extension was typed, the
///   Options are checked (StatusLabel: "File not found: <name>", "Folder not
///   found: <folder>"; the save dialog asks "<name> already exists. Replace
///   it?"), OnCanClose is asked, and the dialog closes with the absolute
///   names in FileName (the first) and Files.
/// Cancel leaves FileName, Files and FilterIndex as they were.
class VEXA_API TOpenDialog : public TCommonDialog {
public:
  /// Creates an open dialog (Filter empty, FilterIndex 1, DefaultOpenOptions).
  explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  /// The chosen file (absolute after Execute), or the name to start with.
  ///@{
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  ///@}
  /// Every chosen file, in list order (selected rows) or typed order.
  const std::vector<std::string>& Files() const { return FFiles; }
  /// Filter text as "Text files (*.txt)|*.txt|All (*.*)|*.*": pairs of a
  /// description and patterns separated by ';' (ASCII case ignored).
  ///@{
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { FFilter = Value; }
  ///@}
  /// The selected filter entry (1-based; outside the entries the first);
  /// written back when the user picks another.
  ///@{
  int32_t FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int32_t Value) { FFilterIndex = Value; }
  ///@}
  /// The folder to start in when FileName has none that exists (relative
  /// names count from the working folder).
  ///@{
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  ///@}
  /// Extension for typed names without one: the selected filter's first
  /// pattern's when it is "*.ext", else this one ("csv" or ".csv").
  ///@{
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& Value) { FDefaultExt = Value; }
  ///@}
  /// The TOpenOptions bits (default DefaultOpenOptions).
  ///@{
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }
  ///@}
  /// Whether an option is set.
  bool HasOption(TOpenOption Option) const { return (FOptions & OpenOptionBit(Option)) != 0; }
  bool Execute() override;

  /// The folder shown changed.
  TNotifyEvent OnFolderChange;
  /// The selection of the file list changed.
  TNotifyEvent OnSelectionChange;
  /// The user picked another filter (FilterIndex is the new one).
  TNotifyEvent OnTypeChange;
  /// Asked before the dialog closes with OK (FileName and Files hold the
  /// chosen names); false keeps it open.
  TCloseQueryEvent OnCanClose;

protected:
  /// Name of the dialog form ("OpenDialog").
  virtual std::string FormName() const { return "OpenDialog"; }
  /// Caption when Title is empty ("Open").
  virtual std::string DefaultTitle() const { return "Open"; }
  /// True for the save dialog (ofOverwritePrompt acts).
  virtual bool Saving() const { return false; }

private:
  friend class TFileDialogForm;
  std::string FFileName, FFilter, FInitialDir, FDefaultExt;
  std::vector<std::string> FFiles;
  int32_t FFilterIndex = 1;
  TOpenOptions FOptions = DefaultOpenOptions;
};

/// Asks for the name of a file to save (the same form; ofOverwritePrompt
/// asks before an existing file is chosen).
class VEXA_API TSaveDialog : public TOpenDialog {
public:
  /// Creates a save dialog (as TOpenDialog).
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
  /// "SaveDialog".
  std::string FormName() const override { return "SaveDialog"; }
  /// "Save As".
  std::string DefaultTitle() const override { return "Save As"; }
  bool Saving() const override { return true; }
};

/// Kinds of message box (the caption: "Warning", "Error", "Information",
/// "Confirm", or the application's title for mtCustom).
enum TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
/// Buttons of a message box.
enum TMsgDlgBtn : uint8_t { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
                            mbHelp, mbClose };
/// Set of TMsgDlgBtn ordinals as bits.
using TMsgDlgButtons = uint32_t;
/// The bit of one button in a TMsgDlgButtons.
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn Button) { return TMsgDlgButtons{1} << Button; }

/// Shows Msg in a modal form "MessageDialog" (label "MessageLabel") with the
/// buttons asked for, in the order of TMsgDlgBtn, named "YesButton",
/// "NoButton", "OKButton", "CancelButton", "AbortButton", "RetryButton",
/// "IgnoreButton", "AllButton", "NoToAllButton", "YesToAllButton",
/// "HelpButton", "CloseButton" (no button asked for: OK). The first button
/// takes Enter; Escape goes to Cancel, else No, else a single button.
/// Returns the clicked button's result (mrYes, mrNo, mrOk, ...), mrCancel
/// when the form is closed otherwise.
VEXA_API TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

/// Asks for a colour: 16 basic colours and a hex edit.
class VEXA_API TColorDialog : public TCommonDialog {
public:
  /// Creates a colour dialog (Color clBlack).
  explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  /// The chosen colour (set it to start with); Execute leaves it unchanged
  /// unless OK is clicked with a readable hex text.
  ///@{
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  ///@}
  bool Execute() override;

private:
  TColor FColor = clBlack;
};

/// The colours of the colour dialog's cells, in cell order.
extern VEXA_API const TColor ColorDialogCells[16];
/// Colour as "RRGGBB" (system colours are resolved first).
VEXA_API std::string ColorToHex(TColor Color);
/// Reads "RRGGBB" (six hex digits, either case, optional leading '#');
/// false on anything else.
VEXA_API bool HexToColor(const std::string& Text, TColor& Color);

/// A printer: each page is kept as a white bitmap to draw on.
class VEXA_API TPrinter : public TObject {
public:
  TPrinter();
  ~TPrinter() override;

  /// Starts a document with its first page; EInvalidOperation while printing.
  void BeginDoc();
  /// Adds a page; EInvalidOperation when not printing.
  void NewPage();
  /// Ends the document; the pages stay readable.
  void EndDoc();
  /// Abandons the document and its pages.
  void Abort();
  /// True between BeginDoc and EndDoc or Abort.
  bool Printing() const { return FPrinting; }
  /// True when the last document was abandoned by Abort (until BeginDoc).
  bool Aborted() const { return FAborted; }
  /// 1-based number of the current page (0 before the first document).
  int32_t PageNumber() const { return static_cast<int32_t>(FPages.size()); }
  /// Page size in pixels (default A4 at 96 dpi: 794 x 1123).
  ///@{
  int32_t PageWidth() const { return FPageWidth; }
  int32_t PageHeight() const { return FPageHeight; }
  ///@}
  /// Sets the page size for the next document; EInvalidOperation while printing.
  void SetPageSize(int32_t AWidth, int32_t AHeight);
  /// Canvas of the current page (of an empty picture when not printing).
  TCanvas& Canvas();
  /// Pages of the current or last document.
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size()); }
  /// Page at a 0-based index; ERangeError outside.
  const TBitmap& Pages(int32_t Index) const;
  /// Name of the document (stored only).
  std::string Title;

private:
  std::vector<std::unique_ptr<TBitmap>> FPages;
  TBitmap FIdle;
  bool FPrinting = false;
  bool FAborted = false;
  int32_t FPageWidth = 794;
  int32_t FPageHeight = 1123;
};

/// The process-wide printer.
VEXA_API TPrinter& Printer();

}  // namespace vexa
