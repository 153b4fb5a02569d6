#pragma once
/// @file
/// TColSel: an owner-drawn drop-down list of up to 47 named colours. Each
/// entry shows a colour bar and the colour's name; a press on the bar of an
/// entry marked editable opens the colour dialog to redefine it.
///
/// The 47 slots (1 ... 47) hold a colour, a name and an editable flag;
/// NumColors of them are offered, list entry i (0-based) showing slot i + 1
/// by its name. Names are the colour's identifier ("clRed", "clBtnFace")
/// or its hexadecimal form; OnColorNameChange may change a name given to a
/// colour that is (re)defined.
///
/// Drawing an entry (rectangle L, T, R, B): the row in the list's brush (the
/// highlight colour for the hovered row); a bar from (L + 3, T + 2) to
/// (L + 3 + ColorBarWidth, B - 2) in the slot's colour with a black line
/// (disabled: silver from (L - 1, T - 1) to (L + ColorBarWidth + 3, B + 1),
/// the bar outlined in gray); for an editable slot of an enabled selector
/// with a bar wider than 11 a small page outline in the bar, black when
/// R^2 + B^2 + 2 G^2 of the colour exceeds 129600 (a gray of 181 and up),
/// else white; the name from x = L + ColorBarWidth + 6, vertically centred,
/// black on Color (gray on silver when disabled).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Vexa_stdctrls.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// May change the name given to a colour that is (re)defined.
using TOnColorNameChangeEvent = std::function<void(TObject* Sender, std::string& ColorName)>;

/// Number of colour slots.
inline constexpr int32_t ColSelSlotCount = 47;

/// The colour selector (a combo box of style csOwnerDrawFixed, 145 x 21).
class VEXA_API TColSel : public TCustomComboBox {
public:
  /// The 47 predefined colours with their names, the first 20 offered, slot 1 selected.
  explicit TColSel(TComponent* AOwner);

  /// Width of the colour bar (default 30); negative values are ignored.
  ///@{
  int32_t ColorBarWidth() const { return FColorBarWidth; }
  void SetColorBarWidth(int32_t Value);
  ///@}
  /// Number of offered slots (default 20); only 1 ... 47 accepted. Setting
  /// it selects slot 1 and refills the list.
  ///@{
  int32_t NumColors() const { return FNumColors; }
  void SetNumColors(int32_t Value);
  ///@}
  /// Colour of the selected slot.
  TColor SelColor() const;
  /// Selects the first offered slot whose colour has the same RGB value;
  /// without one, the selected slot takes the colour and the name of its
  /// RGB value.
  void SetSelColor(TColor Value);
  /// Name of the selected slot; empty when no entry is selected.
  std::string SelColorID() const;
  /// The selected slot (1-based).
  int32_t SelectedSlot() const { return FSelected; }

  /// Colour of slot Index: 0 outside 1 ... NumColors; writing outside is
  /// ignored; writing names the slot after the colour and redraws.
  ///@{
  TColor Colors(int32_t Index) const;
  void SetColors(int32_t Index, TColor Value);
  ///@}
  /// Name of slot Index ("" outside 1 ... NumColors). Writing stores the name
  /// as given (no event) and the entry shows it; ignored outside.
  ///@{
  std::string ColorNames(int32_t Index) const;
  void SetColorNames(int32_t Index, const std::string& Value);
  ///@}
  /// Editable flag of slot Index (false outside 1 ... NumColors; writing
  /// outside is ignored).
  ///@{
  bool ColorEditAllowed(int32_t Index) const;
  void SetColorEditAllowed(int32_t Index, bool Value);
  ///@}
  /// Set or clear the editable flag of all 47 slots.
  ///@{
  void SetAllColorEditFlags();
  void ResetAllColorEditFlags();
  ///@}
  /// Number of the first of the 47 slots whose colour equals Color exactly, 0 when none.
  int32_t FindColorEntry(TColor Color) const;

  /// Palettes from PredefinedColors: slots 1 ... 16 from the first 16 (NumColors
  /// 16), 1 ... 20 from the first 20, 1 ... 47 from all, and 1 ... 27 from
  /// entries 21 ... 47. Each selects slot 1, names every loaded slot and
  /// refills the list.
  ///@{
  void LoadBasicVGAPalette();
  void LoadExtendedPalette();
  void LoadStandardPalette();
  void LoadWindowsSystemPalette();
  ///@}

  /// 1 while the pointer is over the colour bar (set by moves and presses,
  /// cleared when it leaves), else 0.
  int32_t MouseArea() const { return FMouseArea; }

  /// A picked entry becomes the selected slot; then OnClick.
  void Click() override;

  /// Offered the name of every colour that is (re)defined; may change it.
  TOnColorNameChangeEvent OnColorNameChange;

protected:
  void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) override;
  /// Opens the colour dialog first when the pointer is over the bar of an
  /// editable selected entry.
  void DropDown() override;
  /// Updates MouseArea.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  /// Updates MouseArea.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Clears MouseArea.
  void MouseLeave() override;
  /// Fills the list again.
  void Loaded() override;

private:
  struct TSlot {
    TColor Color = 0;
    std::string Name;
    bool Editable = false;
  };
  bool Offered(int32_t Index) const { return Index >= 1 && Index <= FNumColors; }
  TSlot& Slot(int32_t Index) { return FSlots[static_cast<size_t>(Index - 1)]; }
  const TSlot& Slot(int32_t Index) const { return FSlots[static_cast<size_t>(Index - 1)]; }
  /// The name of a colour after OnColorNameChange.
  std::string OfferedName(TColor Color);
  void FillList();
  void LoadPalette(int32_t FirstPredefined, int32_t Count);
  void EditSelectedColor();

  std::array<TSlot, ColSelSlotCount> FSlots;
  int32_t FNumColors = 20;
  int32_t FSelected = 1;
  int32_t FColorBarWidth = 30;
  int32_t FMouseArea = 0;
};

}  // namespace vexa
