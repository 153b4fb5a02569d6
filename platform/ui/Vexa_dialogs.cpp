/*
 * Builds the colour dialog and message boxes as modal forms out of the framework's controls,
 * converts colours to and from six-digit hex text, and keeps printed pages as bitmaps.
 * TColorDialog::Execute creates the hex edit before the colour cells so each cell can write into
 * it. It then runs the form through RunDialog, which fires OnShow and OnClose around ShowModal.
 * MessageDlg creates the asked-for buttons from a table kept in TMsgDlgBtn order and sizes the
 * form around the label and the button row. TPrinter needs BeginDoc before NewPage or EndDoc;
 * while printing, Canvas draws on the newest page, otherwise on an idle bitmap.
 */
#include "platform/ui/Vexa_dialogs.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

namespace {

// ------------------------------------------------------------ dialog parts

/// A colour cell of the colour dialog: a click puts its colour into the hex edit.
class TColorCell : public TGraphicControl {
public:
  // Target is stored as given and used on every click; the colour dialog passes its hex edit,
  // which is created on the same form before the cells.
  TColorCell(TComponent* AOwner, TEdit* Target) : TGraphicControl(AOwner), FTarget(Target) {}

  void Click() override {
    TGraphicControl::Click();
    // The inherited Click runs before the edit text is replaced; ColorToHex always yields six
    // characters, so position 6 is the end of the new text.
    FTarget->SetText(ColorToHex(Color()));
    FTarget->SetSelStart(6);  // typing goes on after the colour
  }

protected:
  // Paints a black outline filled with the cell's own colour over the whole client area.
  void Paint() override {
    Canvas().Pen().SetColor(clBlack);
    Canvas().Brush().SetColor(Color());
    Canvas().Rectangle(ClientRect());
  }

private:
  TEdit* FTarget;
};

// Every dialog button is 75 x 25 and parented to the form; the button is returned so the caller
// can mark it default or cancel.
TButton* AddButton(TForm& Form, const std::string& Name, const std::string& Caption, TModalResult Result,
                   int32_t Left, int32_t Top) {
  auto* button = new TButton(&Form);
  button->SetName(Name);
  button->SetCaption(Caption);
  button->SetModalResult(Result);
  button->SetParent(&Form);
  button->SetBounds(Left, Top, 75, 25);
  return button;
}

void AddButtons(TForm& Form, int32_t Top) {
  // Both buttons are right-aligned with an 85-px stride (75 wide plus a 10-px gap): on the
  // 260-wide colour form, OK spans 90..165 and Cancel 175..250, leaving a 10-px right margin.
  AddButton(Form, "OKButton", "OK", mrOk, Form.Width() - 170, Top)->SetDefault(true);
  AddButton(Form, "CancelButton", "Cancel", mrCancel, Form.Width() - 85, Top)->SetCancel(true);
}

/// A text field of a dialog: starts with Text, the caret after it.
TEdit* AddEdit(TForm& Form, const std::string& Name, const std::string& Text, const TRect& Bounds) {
  // AutoSelect is off so that focusing the edit does not select its text. The caret is counted in
  // code points, as the edit counts: "abc" puts it at 3, and a two-byte "é" at 1.
  auto* edit = new TEdit(&Form);
  edit->SetName(Name);
  edit->SetParent(&Form);
  edit->SetBoundsRect(Bounds);
  edit->SetAutoSelect(false);
  edit->SetText(Text);
  edit->SetSelStart(static_cast<int32_t>(editbuffer_detail::CodePointCount(Text)));
  return edit;
}

// Gives the value 0..15 of an ASCII hex digit in either case and -1 for any other character, which
// HexToColor treats as a rejection.
int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

}  // namespace

// Execute places cell i at column i % 8 and row i / 8, so the first eight colours form the top
// row.
const TColor ColorDialogCells[16] = {clBlack, clMaroon, clGreen,  clOlive,   clNavy, clPurple, clTeal, clGray,
                                     clSilver, clRed,   clLime,   clYellow,  clBlue, clFuchsia, clAqua, clWhite};

// System colours are resolved by ColorToRGB first; each channel then becomes two uppercase digits,
// high nibble first, in R, G, B order (a channel of 0xA5 gives "A5").
std::string ColorToHex(TColor Color) {
  static const char digits[] = "0123456789ABCDEF";
  const TColor rgb = ColorToRGB(Color);
  std::string text;
  for (const uint8_t channel : {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)}) {
    text += digits[channel >> 4];
    text += digits[channel & 15];
  }
  return text;
}

bool HexToColor(const std::string& Text, TColor& Color) {
  // Only one leading '#' is stripped, so "#12ab3C" is read as "12ab3C". Color is written only
  // after all six digits have parsed, so any failure leaves it unchanged.
  const std::string digits = !Text.empty() && Text[0] == '#' ? Text.substr(1) : Text;
  if (digits.size() != 6) return false;
  uint8_t channels[3];
  for (size_t i = 0; i < 3; ++i) {
    const int high = HexDigit(digits[2 * i]), low = HexDigit(digits[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // The high digit counts sixteenfold: "ab" gives 10 * 16 + 11 = 171.
    channels[i] = static_cast<uint8_t>(high * 16 + low);
  }
  Color = RGB(channels[0], channels[1], channels[2]);
  return true;
}

// ------------------------------------------------------------------ dialogs

TModalResult TCommonDialog::RunDialog(TForm& Form) {
  // OnShow fires before the form appears and OnClose after it closes, whatever the modal result.
  if (OnShow) OnShow(this);
  const TModalResult result = Form.ShowModal();
  if (OnClose) OnClose(this);
  return result;
}

bool TColorDialog::Execute() {
  // The form lives on the stack without an owner; the controls created with new get the form as
  // their owner.
  TForm form(nullptr);
  form.SetName("ColorDialog");
  form.SetCaption(Title().empty() ? "Color" : Title());
  form.SetBounds(200, 200, 260, 170);
  // The hex edit must exist before the cells, because each cell keeps a pointer to it.
  TEdit* hex = AddEdit(form, "HexEdit", ColorToHex(FColor), Rect(10, 100, 150, 124));
  for (int32_t i = 0; i < 16; ++i) {
    auto* cell = new TColorCell(&form, hex);
    cell->SetName("Color" + std::to_string(i));
    cell->SetParent(&form);
    // Cells are 26 x 26 on a 30-px grid: cell 9 is column 1, row 1, at (40, 40).
    cell->SetBounds(10 + (i % 8) * 30, 10 + (i / 8) * 30, 26, 26);
    cell->SetColor(ColorDialogCells[i]);
  }
  AddButtons(form, 135);
  // Focus starts in the hex edit, so the user can type a colour straight away.
  form.SetActiveControl(hex);
  if (RunDialog(form) != mrOk) return false;
  // The text is parsed into a copy so that FColor changes only when the parse succeeds.
  TColor chosen = FColor;
  if (!HexToColor(hex->Text(), chosen)) return false;  // unreadable text confirms nothing
  FColor = chosen;
  return true;
}

// ---------------------------------------------------------- message boxes

namespace {

// One row of the button table: the button's bit, its component name, its caption and the modal
// result it closes with.
struct TMessageButton {
  TMsgDlgBtn Button;
  const char* Name;
  const char* Caption;
  TModalResult Result;
};

// The rows follow TMsgDlgBtn order, so bit i of a button set matches row i, and buttons are
// created in that order.
constexpr TMessageButton kMessageButtons[] = {
    {mbYes, "YesButton", "Yes", mrYes},           {mbNo, "NoButton", "No", mrNo},
    {mbOK, "OKButton", "OK", mrOk},               {mbCancel, "CancelButton", "Cancel", mrCancel},
    {mbAbort, "AbortButton", "Abort", mrAbort},   {mbRetry, "RetryButton", "Retry", mrRetry},
    {mbIgnore, "IgnoreButton", "Ignore", mrIgnore}, {mbAll, "AllButton", "All", mrAll},
    {mbNoToAll, "NoToAllButton", "No to All", mrNoToAll}, {mbYesToAll, "YesToAllButton", "Yes to All", mrYesToAll},
    {mbHelp, "HelpButton", "Help", mrHelp},       {mbClose, "CloseButton", "Close", mrClose},
};

// mtCustom, and any other value not listed, takes the application's title.
std::string MessageCaption(TMsgDlgType DlgType) {
  switch (DlgType) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return Application().Title();
  }
}

}  // namespace

TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  // The mask keeps the twelve known button bits ((1 << 12) - 1); a set with none of them,
  // including 0, shows a lone OK, and higher bits are ignored.
  if ((Buttons & ((TMsgDlgButtons{1} << std::size(kMessageButtons)) - 1)) == 0) Buttons = MsgDlgButton(mbOK);
  TForm form(nullptr);
  form.SetName("MessageDialog");
  form.SetCaption(MessageCaption(DlgType));
  form.SetBorderStyle(bsDialog);
  auto* label = new TLabel(&form);
  label->SetName("MessageLabel");
  label->SetParent(&form);
  label->SetLeft(16);
  label->SetTop(16);
  label->SetCaption(Msg);
  std::vector<TButton*> buttons;
  TButton* cancel = nullptr;
  TButton* no = nullptr;
  for (const TMessageButton& b : kMessageButtons) {
    if ((Buttons & MsgDlgButton(b.Button)) == 0) continue;
    auto* button = new TButton(&form);
    button->SetName(b.Name);
    button->SetCaption(b.Caption);
    button->SetModalResult(b.Result);
    button->SetParent(&form);
    buttons.push_back(button);
    if (b.Button == mbCancel) cancel = button;
    if (b.Button == mbNo) no = button;
  }
  // Escape goes to Cancel, else No, else a lone button; Yes with OK, for example, gets no cancel
  // button.
  if (!cancel) cancel = no ? no : (buttons.size() == 1 ? buttons[0] : nullptr);
  if (cancel) cancel->SetCancel(true);
  // The mask check above guarantees at least one button; the first in table order takes Enter.
  buttons[0]->SetDefault(true);
  // The buttons in a row below the text, centred; the form as wide as both need.
  const auto count = static_cast<int32_t>(buttons.size());
  // Buttons are 75 wide with 8-px gaps: three buttons give 3 * 75 + 2 * 8 = 241.
  const int32_t rowWidth = count * 75 + (count - 1) * 8;
  // The label and the row each get 16-px margins, and the width is clamped to 240..1200. With 3
  // buttons and a 100-px label, width = max(132, 273) = 273, the row starts at (273 - 241) / 2 =
  // 16, and the stride is 83.
  const int32_t width = std::clamp(std::max(label->Width() + 32, rowWidth + 32), 240, 1200);
  const int32_t buttonTop = label->Top() + label->Height() + 20;
  for (int32_t i = 0; i < count; ++i)
    buttons[static_cast<size_t>(i)]->SetBounds((width - rowWidth) / 2 + i * 83, buttonTop, 75, 25);
  // The height ends 16 px below the 25-px buttons, which sit 20 px below the label.
  form.SetBounds(240, 200, width, buttonTop + 25 + 16);
  form.SetActiveControl(buttons[0]);
  // The result is returned directly; no dialog events fire here, since there is no TCommonDialog.
  return form.ShowModal();
}

// ------------------------------------------------------------------ printer

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

// A second BeginDoc while printing throws. Otherwise the last document's pages are dropped,
// Aborted is reset, and the first page is added, so Canvas has a page at once.
void TPrinter::BeginDoc() {
  if (FPrinting) throw EInvalidOperation("Printing in progress");
  FPages.clear();
  FAborted = false;
  FPrinting = true;
  NewPage();
}

void TPrinter::NewPage() {
  if (!FPrinting) throw EInvalidOperation("Printer is not currently printing");
  // Each page is a new bitmap of the current page size, filled white before anything is drawn on
  // it.
  auto page = std::make_unique<TBitmap>();
  page->SetSize(FPageWidth, FPageHeight);
  page->Canvas().Brush().SetColor(clWhite);
  page->Canvas().FillRect(Rect(0, 0, FPageWidth, FPageHeight));
  FPages.push_back(std::move(page));
}

void TPrinter::EndDoc() {
  if (!FPrinting) throw EInvalidOperation("Printer is not currently printing");
  // The pages are kept, so Pages and PageCount still read the finished document.
  FPrinting = false;
}

// Allowed even when not printing; it discards every page, leaving PageCount at 0.
void TPrinter::Abort() {
  FPrinting = false;
  FAborted = true;
  FPages.clear();
}

void TPrinter::SetPageSize(int32_t AWidth, int32_t AHeight) {
  if (FPrinting) throw EInvalidOperation("Printing in progress");
  // After CheckPixelCount, any size below 1 is stored as 1, so a page always has at least one
  // pixel.
  CheckPixelCount(AWidth, AHeight);
  FPageWidth = std::max(AWidth, 1);
  FPageHeight = std::max(AHeight, 1);
}

// While printing, FPages is never empty (BeginDoc adds a page), so back() is the current page.
TCanvas& TPrinter::Canvas() { return FPrinting ? FPages.back()->Canvas() : FIdle.Canvas(); }

const TBitmap& TPrinter::Pages(int32_t Index) const {
  // Pages are indexed from 0, unlike PageNumber, which counts from 1.
  if (Index < 0 || Index >= PageCount()) throw ERangeError("Printer page index out of range");
  return *FPages[static_cast<size_t>(Index)];
}

TPrinter& Printer() {
  // The first call creates the printer; initialisation of a function-local static runs once even
  // with concurrent callers.
  static TPrinter* printer = new TPrinter();  // lives until exit
  return *printer;
}

}  // namespace vexa
