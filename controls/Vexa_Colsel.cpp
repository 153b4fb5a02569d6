/*
 * TColSel keeps 47 slots, each holding a colour, a name and an editable flag, and offers the first
 * FNumColors of them as combo entries, with entry i showing slot i + 1. FSelected records the
 * chosen slot apart from ItemIndex, and FillList rebuilds the entries from the slot names and
 * resyncs ItemIndex from FSelected. Colour redefinitions pass through OfferedName, so
 * OnColorNameChange can rename them. Mouse moves and presses record whether the pointer is over
 * the colour bar, and DropDown uses that to open the colour dialog before the list opens. DrawItem
 * paints each entry's bar, page outline and name.
 */
#include "controls/Vexa_Colsel.h"

#include <algorithm>
#include <vector>

#include "fundora/Vexa_vexacolors.h"
#include "platform/ui/Vexa_dialogs.h"

namespace vexa {

namespace {

// Saturates 64-bit coordinate sums to the int32 range, so offsets near the limits cannot wrap.
int32_t Clamp32(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }

/// Whether the page outline on a colour is drawn black: its brightness
/// sqrt(R^2 + B^2 + 2 G^2) / 2 exceeds 180, tested exactly in integers.
bool DarkGlyphOn(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  const int64_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  // 129600 = 4 · 180², so the test is brightness > 180 without a square root. A gray of 181 gives
  // 4 · 181² = 131044, which draws black. A gray of 180 gives exactly 129600, which draws white.
  return r * r + b * b + 2 * g * g > 129600;
}

}  // namespace

TColSel::TColSel(TComponent* AOwner) : TCustomComboBox(AOwner) {
  SetStyle(csOwnerDrawFixed);
  SetColor(clWindow);
  SetDropDownCount(8);
  SetParentColor(false);
  SetTabStop(true);
  // Slot i takes PredefinedColors[i − 1]. Names come from ColorToString directly, so no
  // OnColorNameChange call is made here.
  for (int32_t i = 1; i <= ColSelSlotCount; ++i) {
    Slot(i).Color = PredefinedColors[static_cast<size_t>(i - 1)];
    Slot(i).Name = ColorToString(Slot(i).Color);
  }
  FillList();
}

// ------------------------------------------------------------ slots

std::string TColSel::OfferedName(TColor Color) {
  std::string name = ColorToString(Color);
  if (OnColorNameChange) OnColorNameChange(this, name);
  return name;
}

void TColSel::FillList() {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= FNumColors; ++i) names.push_back(Slot(i).Name);
  Items().Assign(names);
  // When FSelected is not offered, nothing is selected in the list, but FSelected keeps its value.
  SetItemIndex(Offered(FSelected) ? FSelected - 1 : -1);
  Invalidate();
}

void TColSel::SetColorBarWidth(int32_t Value) {
  if (Value < 0 || Value == FColorBarWidth) return;
  FColorBarWidth = Value;
  Invalidate();
}

void TColSel::SetNumColors(int32_t Value) {
  if (Value < 1 || Value > ColSelSlotCount) return;
  FNumColors = Value;
  // Resets to slot 1 because the old selection may lie beyond the new count.
  FSelected = 1;
  FillList();
}

TColor TColSel::SelColor() const { return Slot(FSelected).Color; }

void TColSel::SetSelColor(TColor Value) {
  // Matching compares RGB values, so two different TColor values with the same RGB count as equal.
  const TColor rgb = ColorToRGB(Value);
  for (int32_t i = 1; i <= FNumColors; ++i) {
    if (ColorToRGB(Slot(i).Color) != rgb) continue;
    FSelected = i;
    SetItemIndex(i - 1);
    Invalidate();
    return;
  }
  // No offered slot has it: the selected slot is redefined.
  Slot(FSelected).Color = Value;
  // The name is made from the RGB value, not from Value as passed.
  Slot(FSelected).Name = OfferedName(rgb);
  if (Offered(FSelected)) {
    Items().SetStrings(FSelected - 1, Slot(FSelected).Name);
    SetItemIndex(FSelected - 1);
  }
  Invalidate();
}

std::string TColSel::SelColorID() const { return ItemIndex() < 0 ? std::string() : Slot(FSelected).Name; }

TColor TColSel::Colors(int32_t Index) const { return Offered(Index) ? Slot(Index).Color : 0; }

void TColSel::SetColors(int32_t Index, TColor Value) {
  if (!Offered(Index)) return;
  Slot(Index).Color = Value;
  // SetColorNames updates the list entry and keeps the current selection.
  SetColorNames(Index, OfferedName(Value));
}

std::string TColSel::ColorNames(int32_t Index) const { return Offered(Index) ? Slot(Index).Name : std::string(); }

void TColSel::SetColorNames(int32_t Index, const std::string& Value) {
  if (!Offered(Index)) return;
  Slot(Index).Name = Value;
  const int32_t selected = ItemIndex();
  Items().SetStrings(Index - 1, Value);
  SetItemIndex(selected);  // a renamed entry stays selected
  Invalidate();
}

bool TColSel::ColorEditAllowed(int32_t Index) const { return Offered(Index) && Slot(Index).Editable; }

void TColSel::SetColorEditAllowed(int32_t Index, bool Value) {
  if (!Offered(Index)) return;
  Slot(Index).Editable = Value;
  Invalidate();
}

void TColSel::SetAllColorEditFlags() {
  for (TSlot& slot : FSlots) slot.Editable = true;
  Invalidate();
}

void TColSel::ResetAllColorEditFlags() {
  for (TSlot& slot : FSlots) slot.Editable = false;
  Invalidate();
}

// Unlike SetSelColor, this compares TColor values exactly, not by RGB. It searches all 47 slots,
// offered or not.
int32_t TColSel::FindColorEntry(TColor Color) const {
  for (int32_t i = 1; i <= ColSelSlotCount; ++i)
    if (Slot(i).Color == Color) return i;
  return 0;
}

void TColSel::LoadPalette(int32_t FirstPredefined, int32_t Count) {
  for (int32_t i = 1; i <= Count; ++i) {
    // FirstPredefined is 1-based. For LoadWindowsSystemPalette(21, 27), slot 1 gets
    // PredefinedColors[20] and slot 27 gets [46]. Slots past Count keep their old contents.
    Slot(i).Color = PredefinedColors[static_cast<size_t>(FirstPredefined + i - 2)];
    Slot(i).Name = OfferedName(Slot(i).Color);
  }
  FNumColors = Count;
  FSelected = 1;
  FillList();
}

void TColSel::LoadBasicVGAPalette() { LoadPalette(1, 16); }
void TColSel::LoadExtendedPalette() { LoadPalette(1, 20); }
void TColSel::LoadStandardPalette() { LoadPalette(1, 47); }
void TColSel::LoadWindowsSystemPalette() { LoadPalette(21, 27); }

// ------------------------------------------------------------ mouse and list

void TColSel::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  FMouseArea = X < FColorBarWidth ? 1 : 0;
  TCustomComboBox::MouseMove(Shift, X, Y);
}

void TColSel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  FMouseArea = X < FColorBarWidth ? 1 : 0;
  TCustomComboBox::MouseDown(Button, Shift, X, Y);
}

void TColSel::MouseLeave() {
  FMouseArea = 0;
  TCustomComboBox::MouseLeave();
}

void TColSel::EditSelectedColor() {
  // Reached only from DropDown after ColorEditAllowed accepted ItemIndex() + 1, so slot is an
  // offered one.
  const int32_t slot = ItemIndex() + 1;
  TColorDialog dialog(nullptr);
  dialog.SetColor(Slot(slot).Color);
  const TControlRef self(this);
  // self is tested after Execute and after Change, both of which can run other code. Once it tests
  // false, nothing of this object is touched.
  const bool confirmed = dialog.Execute();
  if (!self || !confirmed) return;
  FSelected = slot;
  Slot(slot).Color = dialog.Color();
  Change();
  if (!self) return;
  SetColorNames(slot, OfferedName(ColorToRGB(dialog.Color())));
}

void TColSel::DropDown() {
  const TControlRef self(this);
  // The dialog runs first, and the list opens only if the control is still alive afterwards.
  if (FMouseArea == 1 && ColorEditAllowed(ItemIndex() + 1)) EditSelectedColor();
  if (self) TCustomComboBox::DropDown();
}

void TColSel::Click() {
  // With no entry picked, ItemIndex is −1 and FSelected keeps its slot.
  if (ItemIndex() >= 0) FSelected = ItemIndex() + 1;
  TCustomComboBox::Click();
}

void TColSel::Loaded() {
  TCustomComboBox::Loaded();
  // Rebuilds the list after loading, so the entries and the selection follow the loaded slots and
  // FNumColors.
  FillList();
}

// ------------------------------------------------------------ drawing

void TColSel::DrawItem(int32_t Index, const TRect& R, TOwnerDrawState State) {
  (void)State;
  TCanvas& canvas = Canvas();
  // The brush and font colours are saved and then restored at the end. The early return for an
  // unoffered slot comes before any colour is changed.
  const TColor brush = canvas.Brush().Color();
  const TColor font = canvas.Font().Color();
  canvas.Brush().SetStyle(bsSolid);
  canvas.FillRect(R);  // the prepared brush: the hovered row shows around the bar
  const int32_t slot = Index + 1;
  if (!Offered(slot)) return;
  const bool enabled = EffectivelyEnabled();
  const int64_t bar = FColorBarWidth;
  const TRect barRect = Rect(Clamp32(int64_t{R.Left} + 3), Clamp32(int64_t{R.Top} + 2), Clamp32(R.Left + 3 + bar),
                             Clamp32(int64_t{R.Bottom} - 2));
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  if (bar > 0) {
    if (enabled) {
      canvas.Pen().SetColor(clBlack);
      canvas.Brush().SetColor(Slot(slot).Color);
    } else {
      canvas.Brush().SetColor(clSilver);
      // When disabled, the silver area reaches one pixel beyond the row on the left, top and
      // bottom.
      canvas.FillRect(Rect(Clamp32(int64_t{R.Left} - 1), Clamp32(int64_t{R.Top} - 1), Clamp32(R.Left + bar + 3),
                           Clamp32(int64_t{R.Bottom} + 1)));
      canvas.Pen().SetColor(clGray);
    }
    canvas.Rectangle(barRect);
  }
  // The outline spans x from l + 5 to l + 11, so it needs a bar wider than 11 to stay inside the
  // bar, which starts at l + 3.
  if (Slot(slot).Editable && bar > 11 && enabled) {
    const int32_t l = R.Left, t = R.Top, b = R.Bottom;
    canvas.Pen().SetColor(DarkGlyphOn(Slot(slot).Color) ? clBlack : clWhite);
    canvas.Polyline({Point(l + 5, t + 4), Point(l + 5, b - 5), Point(l + 8, b - 5), Point(l + 11, b - 8),
                     Point(l + 11, t + 7), Point(l + 8, t + 4), Point(l + 5, t + 4)});
  }
  // The name, clipped to the rest of the row.
  const TRect rest = Rect(Clamp32(R.Left + bar + 6), R.Top, std::max(R.Right, Clamp32(R.Left + bar + 6)), R.Bottom);
  // The std::max keeps the name rectangle from being inverted when the bar is wider than the row.
  canvas.Brush().SetColor(enabled ? Color() : clSilver);
  canvas.Font().SetColor(enabled ? clBlack : clGray);
  // Centres the text vertically. For example, a row 16 high with text 13 high gives y = Top + 1.
  const int64_t y = R.Top + (R.Height() - canvas.TextHeight(Slot(slot).Name)) / 2;
  canvas.TextRect(rest, rest.Left, Clamp32(y), Slot(slot).Name);
  canvas.Brush().SetColor(brush);
  canvas.Font().SetColor(font);
}

}  // namespace vexa
