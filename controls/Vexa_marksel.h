#pragma once
/// @file
/// TMarkSel: the 52 chart marks (0 ... 51, mark 0 shown as a cross) in a
/// grid; the mark nearest to the pointer is highlighted, a click selects it.
///
/// Layout: dh = (Width - 4) div NrOfColumns, dv = (Height - 4) div NrOfRows;
/// the k-th visible mark (by number, from k = 0) is centred at
/// (dh div 2 + dh (k mod NrOfColumns), dv div 2 + dv (k div NrOfColumns)),
/// its symbol drawn at the centre + (2, 2). Marks past the last row lie
/// outside the control. The cell of a mark is the rectangle from
/// (x - dh div 2 + 3, y - dv div 2 + 3) to (x + dh div 2 + 3, y + dv div 2 + 3);
/// the selected mark's cell is filled with ColorSelBG and outlined in
/// ColorSelFG, the highlighted one's inner part (one pixel less on each
/// side) filled with ColorHiLiteBG. Mark 0 as a cross is two lines from
/// (4, 4) to (dh + 1, dv + 1) and from (4, dv) to (dh + 1, 3). The frame of
/// FrameStyle lies around the control (colours $FFFFFF, $C0C0C0, $808080,
/// black and ColorMarks as border line). A disabled selector draws in gray,
/// gray, silver and $DEDEDE instead of ColorSelFG, ColorMarks, ColorBackGnd
/// and ColorSelBG.
///
/// The nearest mark to a point: among mark 0 and the visible marks centred
/// inside the control, the one with the smallest squared distance, the
/// lower number on equal distances (mark 0 when none is nearer than 10^10).
/// Geometry and distances are computed in 64 bits.

#include <array>
#include <cstdint>
#include <functional>

#include "fundora/Vexa_vexabase.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/ui/Vexa_controls.h"
#include "platform/Vexa_export.h"

namespace vexa {

/// Click or double click on a mark.
using TMarkClickEvent = std::function<void(TObject* Sender, int32_t X, int32_t Y, int32_t Mark)>;

/// Number of marks the selector shows (0 ... 51).
inline constexpr int32_t MarkSelMarkCount = 52;

/// The mark selector (default size 236 x 178).
class VEXA_API TMarkSel : public TGraphicControl {
public:
  /// 236 x 178, 8 x 6 cells, every mark visible, none selected.
  explicit TMarkSel(TComponent* AOwner);

  /// Columns and rows of the grid (8 and 6); only 1 ... 51 accepted.
  ///@{
  int32_t NrOfColumns() const { return FNrOfColumns; }
  void SetNrOfColumns(int32_t Value);
  int32_t NrOfRows() const { return FNrOfRows; }
  void SetNrOfRows(int32_t Value);
  ///@}
  /// Background (default clBtnFace).
  ///@{
  TColor ColorBackGnd() const { return FColorBackGnd; }
  void SetColorBackGnd(TColor Value) { SetLook(FColorBackGnd, Value); }
  ///@}
  /// Symbols and the frame's border line.
  ///@{
  TColor ColorMarks() const { return FColorMarks; }
  void SetColorMarks(TColor Value) { SetLook(FColorMarks, Value); }
  ///@}
  /// Background of the highlighted mark's cell (default clRed).
  ///@{
  TColor ColorHiLiteBG() const { return FColorHiLiteBG; }
  void SetColorHiLiteBG(TColor Value) { SetLook(FColorHiLiteBG, Value); }
  ///@}
  /// Colour of the highlighted mark's symbol (default clWhite).
  ///@{
  TColor ColorHiLiteSymbol() const { return FColorHiLiteSymbol; }
  void SetColorHiLiteSymbol(TColor Value) { SetLook(FColorHiLiteSymbol, Value); }
  ///@}
  /// Fill of the selected mark's cell (default clWhite).
  ///@{
  TColor ColorSelBG() const { return FColorSelBG; }
  void SetColorSelBG(TColor Value) { SetLook(FColorSelBG, Value); }
  ///@}
  /// Outline of the selected mark's cell (default clNavy).
  ///@{
  TColor ColorSelFG() const { return FColorSelFG; }
  void SetColorSelFG(TColor Value) { SetLook(FColorSelFG, Value); }
  ///@}
  /// Frame around the control (default fsEngraved).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value) { SetLook(FFrameStyle, Value); }
  ///@}
  /// The selected mark, -1 for none; only -1 ... 51 accepted.
  ///@{
  int32_t Selected() const { return FSelected; }
  void SetSelected(int32_t Value);
  ///@}
  /// Mark 0 drawn as a cross (always repaints).
  ///@{
  bool ShowZeroAsCross() const { return FShowZeroAsCross; }
  void SetShowZeroAsCross(bool Value);
  ///@}

  /// Visibility of a mark: reading clamps a negative index to 0 and reads
  /// mark 0 above 51; writing is accepted for 1 ... 51 (mark 0 stays visible).
  ///@{
  bool MarkVisible(int32_t Index) const;
  void SetMarkVisible(int32_t Index, bool Value);
  ///@}
  /// Marks 1 ... 51 shown or hidden.
  ///@{
  void ShowAllMarks();
  void HideAllMarks();
  ///@}

  /// Horizontal and vertical cell distances dh and dv (may be 0 or negative
  /// for tiny controls).
  ///@{
  int64_t CellWidth() const;
  int64_t CellHeight() const;
  ///@}
  /// Centre of a visible mark by the layout; false for hidden marks and
  /// numbers outside 0 ... 51.
  bool MarkCenter(int32_t Mark, int64_t& X, int64_t& Y) const;
  /// The mark nearest to a client point (see the file comment).
  int32_t NearestMark(int32_t X, int32_t Y) const;

  /// Sizes Bitmap to the control and draws the whole picture into it
  /// (EOutOfMemory, Bitmap unchanged, past the pixel limit).
  void DrawMarks(TBitmap& Bitmap);
  /// Highlights a mark straight on the control's canvas, restoring the one
  /// highlighted before; hidden marks and numbers outside 0 ... 51 are ignored.
  void HiLite(int32_t Mark);
  /// Restores the last highlighted mark's cell; the next move highlights again.
  void ResetLastHiLite();
  /// The mark highlighted last (-1 after ResetLastHiLite).
  int32_t LastHiLite() const { return FLastHiLite; }

  /// A left release inside the control selected the nearest mark.
  TMarkClickEvent OnMarkClick;
  /// A double click selected the nearest mark.
  TMarkClickEvent OnMarkDblClick;
  /// Fires after every paint.
  TNotifyEvent OnPaint;

protected:
  void Paint() override;
  /// Remembers the point for a following double click.
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Highlights the mark nearest to the pointer when it changed.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  /// A left release inside the control selects the nearest mark and fires OnMarkClick.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Selects the mark nearest to the last press and fires OnMarkDblClick.
  void DblClick() override;
  /// Repaints (a disabled selector is drawn in grays).
  void EnabledChanged() override;

private:
  /// The colours of a paint: selection foreground, marks, background,
  /// selection background (the disabled set when disabled).
  struct TPalette {
    TColor SelFG, Marks, Back, SelBG;
  };
  template <typename T>
  void SetLook(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
  }
  TPalette Palette() const;
  void DrawPicture(TCanvas& Canvas);
  /// The symbol of a mark centred at (X, Y) in Color.
  void DrawSymbol(TCanvas& Canvas, int32_t Mark, int64_t X, int64_t Y, TColor Color) const;
  /// A mark's cell as drawn without highlight (selection colours or background).
  void DrawPlainCell(TCanvas& Canvas, int32_t Mark, const TPalette& P);
  void Choose(int32_t X, int32_t Y, const TMarkClickEvent& Event);

  int32_t FNrOfColumns = 8;
  int32_t FNrOfRows = 6;
  TColor FColorBackGnd = clBtnFace;
  TColor FColorMarks = clBlack;
  TColor FColorHiLiteBG = clRed;
  TColor FColorHiLiteSymbol = clWhite;
  TColor FColorSelBG = clWhite;
  TColor FColorSelFG = clNavy;
  TFrameStyle FFrameStyle = static_cast<TFrameStyle>(5);
  int32_t FSelected = -1;
  bool FShowZeroAsCross = true;
  std::array<bool, MarkSelMarkCount> FVisible;
  int32_t FLastHiLite = 0;
  TPoint FLastMouse;
};

}  // namespace vexa
