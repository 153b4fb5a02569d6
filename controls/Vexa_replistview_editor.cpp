// TReportListView: the row editor, a modal form built at run time with one
// label and one input control per column.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/Vexa_NumIO.h"
#include "controls/Vexa_replist.h"
#include "controls/internal/Vexa_replist_format.h"
#include "platform/Vexa_dateutils.h"
#include "platform/Vexa_exceptions.h"
#include "platform/ui/Vexa_datetimepicker.h"

namespace vexa {

namespace {

using replist_detail::TEditFormat;

// Every component the editor creates is named with this prefix, and FreeRuntimeParts deletes
// whatever carries it. That includes any component a caller put on a container form under a name
// that starts with this prefix.
constexpr char kPrefix[] = "runtime_rlre_";
// This is the height reserved above the fields for the OK and Cancel buttons (top 4, height 29) on
// a form the editor creates itself. On a caller's container form it is 0.
constexpr int32_t kButtonBand = 45;
// Column c gets the line c * 25 plus the band and the offset. The label sits 22 above that line
// and the input 25 above it. For column 1 on a created form the line is 70, so the label top is 48
// and the input top is 45.
constexpr int32_t kLineHeight = 25;
constexpr int32_t kMaxFieldWidth = 4096;
// Numeric fields accept roughly the whole range of a double in both directions.
constexpr double kNumRange = 1.7e308;
constexpr TColor kReadOnlyColor = 0xE0E0E0;

/// One input control of the form and what it showed when filled.
struct TField {
  int32_t Column = 0;
  TControl* Control = nullptr;
  // This holds what FieldText returned right after filling. On OK a field is written back only if
  // its text now differs from this, or if HoldsDefault is set.
  std::string FilledText;
  bool HoldsDefault = false;  // filled with the default of an empty cell
  // This is set only for date pickers. FieldText formats the picker's value with it, so the
  // compared texts come from the same format.
  std::string DateFormat;
};

// Any type character other than 'e', 'f' or 'h' (including 'i') gives integer input.
TInFormat NumFormatOf(char Type) {
  switch (Type) {
    case 'e': return itDynamic;
    case 'f': return itFloat;
    case 'h': return itHex;
    default: return itInt;
  }
}

/// The text a field would write back now.
std::string FieldText(const TField& F) {
  // A picker's text is built from its DateTime value. Every other control reports its Text
  // directly.
  if (auto* picker = dynamic_cast<TDateTimePicker*>(F.Control))
    return FormatPickerDateTime(F.DateFormat, picker->DateTime());
  return F.Control->Text();
}

/// Frees every component of Owner whose name starts with the prefix.
void FreeRuntimeParts(TComponent& Owner) {
  // Walking from the last index down keeps the indices still to visit valid when deleting a part
  // removes it from Owner's list.
  for (int32_t i = Owner.ComponentCount() - 1; i >= 0; --i) {
    TComponent* part = Owner.Components(i);
    if (part && part->Name().starts_with(kPrefix)) delete part;
  }
}

}  // namespace

TModalResult TReportListView::EditRowEntries(int32_t Row, int32_t PosLeft, int32_t PosTop) {
  // The default captions are, for example, "Editing Row 5", "OK" and "Cancel".
  return EditRowEntries(Row, PosLeft, PosTop, "Editing Row " + std::to_string(Row), "OK", "Cancel");
}

TModalResult TReportListView::EditRowEntries(int32_t Row, int32_t PosLeft, int32_t PosTop,
                                             const std::string& FormCaption, const std::string& ButOKCaption,
                                             const std::string& ButCancelCaption) {
  // An invalid row or a list without columns returns mrNone before any form is built.
  if (!ValidRow(Row) || NrOfColumns() < 1) return mrNone;
  // The form lives on the stack. Its runtime parts are freed by RunRowEditor before this call
  // returns.
  TForm form(nullptr);
  form.SetName(std::string(kPrefix) + "Form");
  form.SetBorderStyle(bsDialog);
  form.SetFont(Font());
  form.SetCaption(FormCaption);
  // Created is true here, so the editor adds buttons and a button band, and places the form itself
  // at PosLeft and PosTop.
  return RunRowEditor(Row, form, true, PosLeft, PosTop, ButOKCaption, ButCancelCaption);
}

TModalResult TReportListView::EditRowEntries(int32_t Row, TForm* ContainerForm, int32_t PosLeft, int32_t PosTop) {
  // With a container form, PosLeft and PosTop shift the fields inside the form. The form itself is
  // not moved, only enlarged if it is too small.
  if (!ContainerForm || !ValidRow(Row) || NrOfColumns() < 1) return mrNone;
  return RunRowEditor(Row, *ContainerForm, false, PosLeft, PosTop, "OK", "Cancel");
}

TModalResult TReportListView::RunRowEditor(int32_t Row, TForm& Form, bool Created, int32_t PosLeft, int32_t PosTop,
                                           const std::string& OKCaption, const std::string& CancelCaption) {
  const int32_t band = Created ? kButtonBand : 0;
  const int32_t offX = Created ? 0 : PosLeft, offY = Created ? 0 : PosTop;
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  int32_t e = 0;
  // e is the widest header text in the control's font. Labels are e + 8 wide and inputs start at e
  // + 20, so all inputs line up in one column.
  for (int32_t c = 1; c <= NrOfColumns(); ++c) e = std::max(e, canvas.TextWidth(Header(c)));

  std::vector<TField> fields;
  int32_t widest = 0;
  TModalResult result = mrNone;
  // FEditorForm points at the form only while the editor runs. It is reset on the normal path and
  // in both exception handlers.
  FEditorForm = &Form;
  try {
    for (int32_t c = 1; c <= NrOfColumns(); ++c) {
      std::string format = ColumnFormat(c);
      // The handler may replace the column's format for this cell before it is parsed.
      if (OnRequestEditFormat) OnRequestEditFormat(this, c, Row, format);
      TEditFormat fmt = replist_detail::ParseEditFormat(format);
      // Widths outside 1 to 4096 are clamped, so one bad format cannot make the form arbitrarily
      // wide.
      fmt.Width = std::clamp(fmt.Width, 1, kMaxFieldWidth);
      widest = std::max(widest, fmt.Width);
      const std::string index = std::to_string(c);
      // The line is computed in 64 bits because a large offset plus many columns could overflow 32
      // bits.
      const int64_t lineTop = int64_t{c} * kLineHeight + band + offY;

      auto* label = new TLabel(&Form);
      label->SetName(std::string(kPrefix) + "Label" + index);
      label->SetAutoSize(false);
      label->SetAlignment(taRightJustify);
      label->SetCaption(Header(c) + ":");
      label->SetParent(&Form);
      label->SetBounds(offX + 8, static_cast<int32_t>(lineTop - 22), e + 8, 17);

      const std::string cell = FData->Elem(c, Row);
      // An empty cell shows the format's default. HoldsDefault is set only for a non-empty
      // default, so on OK that default is written even if the user left it unchanged.
      const bool useDefault = cell.empty();
      const std::string shown = useDefault ? replist_detail::FormatDefault(fmt, Row) : cell;
      TField field;
      field.Column = c;
      field.HoldsDefault = useDefault && !shown.empty();
      TWinControl* input = nullptr;
      switch (fmt.Type) {
        case 'c':
        case 'l': {
          auto* box = new TComboBox(&Form);
          box->SetName(std::string(kPrefix) + "CBox" + index);
          // 'c' gives an editable drop-down. 'l' only allows picking one of the items.
          box->SetStyle(fmt.Type == 'c' ? csDropDown : csDropDownList);
          box->Items().Assign(replist_detail::FormatItems(fmt.Rest));
          if (fmt.ListLines > 0) box->SetDropDownCount(fmt.ListLines);
          // A list-only box cannot take arbitrary text, so the shown text is matched to an item
          // index instead.
          if (fmt.Type == 'l') box->SetItemIndex(box->Items().IndexOf(shown));
          else box->SetText(shown);
          input = box;
          break;
        }
        case 'd': {
          auto* picker = new TDateTimePicker(&Form);
          picker->SetName(std::string(kPrefix) + "DtPick" + index);
          picker->SetFormat(fmt.DateFormat);
          field.DateFormat = fmt.DateFormat;
          TDateTime value = 0;
          // A return of 0 means the text was read. Otherwise the picker keeps its own initial
          // value.
          if (ScanPickerDateTime(shown, fmt.DateFormat, value) == 0) picker->SetDateTime(value);
          else field.HoldsDefault = false;  // an unreadable default is no default shown
          input = picker;
          break;
        }
        case 'e':
        case 'f':
        case 'h':
        case 'i': {
          auto* num = new TNumIO(&Form);
          num->SetName(std::string(kPrefix) + "NumIO" + index);
          num->SetInputFormat(NumFormatOf(fmt.Type));
          num->SetRangeLow(-kNumRange);
          num->SetRangeHigh(kNumRange);
          num->SetText(shown);
          // TNumIO may not take the text as given. A default it altered is not treated as shown,
          // so only a user change writes it.
          if (num->Text() != shown) field.HoldsDefault = false;  // refused
          input = num;
          break;
        }
        // Any other type character gets a plain edit box.
        default: {
          auto* edit = new TEdit(&Form);
          edit->SetName(std::string(kPrefix) + "Edit" + index);
          edit->SetText(shown);
          input = edit;
          break;
        }
      }
      input->SetParent(&Form);
      input->SetBounds(e + offX + 20, static_cast<int32_t>(lineTop - 25), fmt.Width, 21);
      // A disabled field can still be written on OK when it holds a default.
      if (fmt.ReadOnly) {
        input->SetEnabled(false);
        input->SetColor(kReadOnlyColor);
        input->Font().SetColor(clGray);
      } else {
        // Enter closes the dialog with mrOk, and zeroing the key consumes it. The lambda holds
        // Form by reference, which stays valid through ShowModal.
        input->OnKeyPress = [&Form](TObject*, char32_t& Key) {
          if (Key == U'\r') {
            Key = 0;
            Form.SetModalResult(mrOk);
          }
        };
      }
      field.Control = input;
      // Taking the text after all setup means a later difference comes only from the user.
      field.FilledText = FieldText(field);
      fields.push_back(field);
    }

    // The fields' column is the widest format width plus the label column and a 20-pixel gap. For
    // example, widest 100 and e 60 give an inner width of 180 and a form width of 196.
    const int64_t inner = int64_t{widest} + e + 20;
    const int64_t width = inner + 16;
    // For example, three columns on a created form give 45 + 75 + 38 = 158.
    const int64_t height = int64_t{band} + int64_t{NrOfColumns()} * kLineHeight + 38;
    // Sizes are computed in 64 bits and capped at INT32_MAX before they reach the form.
    const auto fit = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    if (Created) {
      Form.SetBounds(PosLeft, PosTop, fit(width), fit(height));
      auto* cancel = new TButton(&Form);
      cancel->SetName(std::string(kPrefix) + "Cancel");
      cancel->SetCaption(CancelCaption);
      cancel->SetModalResult(mrCancel);
      cancel->SetCancel(true);
      cancel->SetParent(&Form);
      // Cancel is flush with the right of the field area, and OK sits 85 pixels to its left.
      cancel->SetBounds(fit(inner - 81), 4, 81, 29);
      auto* ok = new TButton(&Form);
      ok->SetName(std::string(kPrefix) + "OK");
      ok->SetCaption(OKCaption);
      ok->SetModalResult(mrOk);
      ok->SetParent(&Form);
      ok->SetBounds(fit(inner - 81 - 85), 4, 81, 29);
    } else if (Form.Width() < width || Form.Height() < height) {
      Form.SetBounds(Form.Left(), Form.Top(), std::max(Form.Width(), fit(width)), std::max(Form.Height(), fit(height)));
    }
    result = Form.ShowModal();
  } catch (const EOutOfMemory&) {
    // The surface refused the form's size: nothing shown, nothing written.
    fields.clear();
    result = mrNone;
  } catch (...) {
    FEditorForm = nullptr;
    FreeRuntimeParts(Form);
    throw;
  }
  FEditorForm = nullptr;

  if (result == mrOk) {
    // All write-backs happen inside one TBulk scope.
    const TBulk bulk(*this);
    for (const TField& f : fields) {
      const std::string text = FieldText(f);
      // For example, an empty cell shown with default "0" is written as "0" on OK even though the
      // user never touched it.
      if (text != f.FilledText || f.HoldsDefault) FData->SetElem(f.Column, Row, text);
    }
  }
  // The runtime parts are freed for both a created form and a container form. Other components of
  // a container form stay.
  FreeRuntimeParts(Form);
  return result;
}

}  // namespace vexa
