#pragma once
/// @file
/// TThumbnails: a scrollable grid of square slides numbered Min ... Max. The
/// control holds no images: for every visible slide it asks OnImageRequest
/// what to show and for the picture, and scales that into the slide.
/// Slides are focused by the mouse, selected by clicks and marked with
/// symbols.
///
/// Geometry: the pitch p = SlideSize + SlideDistance + 2 SlideMargin, the
/// grid starts at (10, 10); C = max(1, (Width + SlideDistance - 20) div p)
/// columns (recomputed on every change of size or pitch), Height div p + 1
/// rows. Slide n sits in column i and row j (1-based) with
/// n = trunc(FirstThumbIdx) + C (j - 1) + i - 1, its top-left corner at
/// x = (i - 1) p + 10, y = (j - 1) p + SlideDistance - round(frac(FirstThumbIdx) p) + 10
/// and its bottom-right corner (inclusive) SlideSize + 2 SlideMargin further.

#include <cstdint>
#include <functional>
#include <memory>

#include "fundora/Vexa_dstruct.h"
#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_controls.h"

namespace vexa {

/// What a slide shows: an empty slide with its number, the picture of the
/// buffer, only its background and frame, or nothing.
enum TImageRequestProcessing : uint8_t { irpShowEmpty, irpShowSlide, irpShowFrameOnly, irpShowNothing };
/// How clicks select slides: not at all, one slide, or several (Ctrl toggles,
/// Shift selects a range).
enum TSlideSelectMode : uint8_t { ssmDisabled, ssmSingle, ssmMultiple };

/// Asked for every visible slide. ImgBuffer comes in as the control's own
/// buffer (kept for the whole paint, holding what earlier requests drew into
/// it); the handler draws into it or points it at a bitmap of its own, which
/// the control never frees; nullptr or an empty bitmap shows no picture.
/// MarkIt other than -1 draws that mark (DrawMarkOnCanvas).
using TImageRequestEvent = std::function<void(TObject* Sender, int32_t ThumbID,
                                              TImageRequestProcessing& HowToProcess, int32_t& MarkIt,
                                              TBitmap*& ImgBuffer)>;
/// A click or double click at (X, Y) with the slide hit (0 for none).
using TImageClickEvent = std::function<void(TObject* Sender, int32_t X, int32_t Y, int32_t ThumbID)>;
/// A slide was drawn on Canvas with its top-left corner at (X, Y).
using TSlideRenderedEvent =
    std::function<void(TObject* Sender, TCanvas& Canvas, int32_t X, int32_t Y, int32_t ThumbID)>;

/// The slide grid (default size 260 x 400).
class VEXA_API TThumbnails : public TGraphicControl {
public:
  /// 260 x 400, slides 1 ... 100 of 120 pixels, single selection.
  explicit TThumbnails(TComponent* AOwner);
  ~TThumbnails() override;

  // Looks.
  /// Scaling of the pictures: smHalftone (area mean) when true, else smNearest.
  ///@{
  bool AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(bool Value);
  ///@}
  /// Background of the control (default clBtnFace).
  ///@{
  TColor ColorBackGnd() const { return FColorBackGnd; }
  void SetColorBackGnd(TColor Value);
  ///@}
  /// Background of unselected slides.
  ///@{
  TColor ColorCover() const { return FColorCover; }
  void SetColorCover(TColor Value);
  ///@}
  /// Background of selected slides.
  ///@{
  TColor ColorSelected() const { return FColorSelected; }
  void SetColorSelected(TColor Value);
  ///@}
  /// Colour of the focus frame (default clBlue).
  ///@{
  TColor ColorFocus() const { return FColorFocus; }
  void SetColorFocus(TColor Value);
  ///@}
  /// Colour of the marks that OnImageRequest asks for (default clBlack).
  ///@{
  TColor ColorMark() const { return FColorMark; }
  void SetColorMark(TColor Value);
  ///@}
  /// Line colours of the control's frame: $808080 / $FFFFFF for
  /// csFixedGray, the button shadow and highlight colours otherwise.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// Thickness of the focus frame, 0 ... 10; 0 switches focusing off.
  ///@{
  int32_t FocusLinewidth() const { return FFocusLinewidth; }
  void SetFocusLinewidth(int32_t Value);
  ///@}
  /// The slide under the mouse (0 for none).
  int32_t FocusedSlide() const { return FFocusedSlide; }
  /// Frame around the control (default fsLowered).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// Frame of each slide (default fsRaised).
  ///@{
  TFrameStyle OuterFrameStyle() const { return FOuterFrameStyle; }
  void SetOuterFrameStyle(TFrameStyle Value);
  ///@}
  /// Frame around each slide's picture, one pixel outside it (default fsLowered).
  ///@{
  TFrameStyle InnerFrameStyle() const { return FInnerFrameStyle; }
  void SetInnerFrameStyle(TFrameStyle Value);
  ///@}

  // Slides.
  /// Lowest slide number (default 1), at least 1; Max follows when it is lower.
  /// Slides keep their selection; raises EVexaDStructError (nothing changed)
  /// when the selection cannot be resized.
  ///@{
  int32_t Min() const { return FMin; }
  void SetMin(int32_t Value);
  ///@}
  /// Highest slide number (default 100), at least 1; Min follows when it is higher.
  ///@{
  int32_t Max() const { return FMax; }
  void SetMax(int32_t Value);
  ///@}
  /// How clicks select slides (default ssmSingle); a change clears the selection.
  ///@{
  TSlideSelectMode SlideSelectMode() const { return FSlideSelectMode; }
  void SetSlideSelectMode(TSlideSelectMode Value);
  ///@}
  /// Side of a slide's picture square in pixels (default 120), limited to
  /// 50 ... Width (50 when the control is narrower).
  ///@{
  int32_t SlideSize() const { return FSlideSize; }
  void SetSlideSize(int32_t Value);
  ///@}
  /// Gap between slides in pixels (default 2), limited to 0 ... 100.
  ///@{
  int32_t SlideDistance() const { return FSlideDistance; }
  void SetSlideDistance(int32_t Value);
  ///@}
  /// Margin around a slide's picture in pixels (default 7), limited to 0 ... 100.
  ///@{
  int32_t SlideMargin() const { return FSlideMargin; }
  void SetSlideMargin(int32_t Value);
  ///@}

  /// Selection of a slide; false (reading) or ignored (writing) outside Min ... Max.
  ///@{
  bool SlideSelected(int32_t SldNum) const;
  void SetSlideSelected(int32_t SldNum, bool Value);
  ///@}
  /// Deselects every slide.
  void ResetAllSelections();
  /// The lowest selected slide, 0 when none is selected.
  int32_t FirstSelectedSlide() const;
  /// Number of selected slides.
  int32_t NumSlidesSelected() const;

  /// Scroll position: its integer part is the first slide shown (a row's
  /// first), its fraction the part of a row scrolled up.
  double FirstThumbIdx() const { return FFirstThumbIdx; }
  /// Limits x to Min ... Max (NaN gives Min) and aligns it to a row: with C
  /// columns s = C (trunc(x - 1) div C) + 1 and the stored value
  /// s + (x - s) / C.
  void SetFirstThumbIdx(double Value);
  /// Number of slide columns (at least 1).
  int32_t NumSlidesHoriz() const { return FNumSlidesHoriz; }
  /// Number of slide rows the height holds, a partly shown one included.
  int32_t NumSlidesVert() const { return FNumSlidesVert; }

  /// The slide at a client point, 0 outside the grid's area (X < 10,
  /// X > Width - 10, Y < 10, Y > Height - 10), in a gap, beyond the columns
  /// or outside Min ... Max.
  int32_t CalcSlideIndex(int32_t XPos, int32_t YPos) const;
  /// The top-left corner of a slide (rows above the first shown give
  /// negative y); coordinates beyond the int32 range saturate.
  void CalcSlidePos(int32_t SldNum, int32_t& XPos, int32_t& YPos) const;
  /// Draws the focus frame of a slide straight on the control (ignored
  /// outside Min ... Max); ResetLastHiLite erases the last one drawn.
  ///@{
  void HiLite(int32_t SldNum);
  void ResetLastHiLite();
  ///@}

  void Assign(const TPersistent& Source) override;
  void AssignTo(TPersistent& Dest) const override;

  /// Asked for the picture of every visible slide during a paint.
  TImageRequestEvent OnImageRequest;
  /// After a left click inside the control (after the selection changed).
  TImageClickEvent OnImageClick;
  /// After a double click.
  TImageClickEvent OnImageDblClick;
  /// The focus frame moved to another slide (or off the slides).
  TNotifyEvent OnFocusChange;
  /// Before the first OnImageRequest of a paint.
  TNotifyEvent OnFirstImageRequest;
  /// After the last slide of a paint was drawn.
  TNotifyEvent OnLastImageRequest;
  /// After each slide was drawn.
  TSlideRenderedEvent OnSlideRendered;

protected:
  void Paint() override;
  void Resize() override;
  /// Moves the focus frame to the slide under the mouse and fires OnFocusChange
  /// (nothing while FocusLinewidth is 0).
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  /// A left release inside the control selects by SlideSelectMode, then OnImageClick.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Fires OnImageDblClick with the slide under the mouse.
  void DblClick() override;
  /// Scrolls a row per notch unless OnMouseWheel handled the wheel.
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;

private:
  int64_t Pitch() const;
  int64_t SlideExtent() const;  // SlideSize + 2 SlideMargin
  void UpdateColumns();
  void ResizeSelection(int32_t NewMin, int32_t NewMax);
  void Changed();
  void PaintSlides(const TControlRef& Self);
  /// Asks for and draws one slide; false when a handler freed the control.
  bool PaintSlide(TCanvas& Canvas, int32_t Slide, int64_t X, int64_t Y, const TControlRef& Self);
  void DrawPicture(TCanvas& Canvas, const TBitmap& Picture, int64_t X, int64_t Y);
  void DrawFocusFrame(int32_t Slide, TColor Color);
  void ClickSelect(int32_t Slide, TShiftState Shift);

  bool FAntiAlias = false;
  TColor FColorBackGnd = clBtnFace;
  TColor FColorCover = clSilver;
  TColor FColorSelected = clNavy;
  TColor FColorFocus = clBlue;
  TColor FColorMark = clBlack;
  TColorScheme FColorScheme = csFixedGray;
  TColor FGray = 0x808080;
  TColor FLight = 0xFFFFFF;
  int32_t FFocusLinewidth = 1;
  int32_t FFocusedSlide = 0;
  TFrameStyle FFrameStyle = fsLowered;
  TFrameStyle FOuterFrameStyle = fsRaised;
  TFrameStyle FInnerFrameStyle = fsLowered;
  int32_t FMin = 1;
  int32_t FMax = 100;
  TSlideSelectMode FSlideSelectMode = ssmSingle;
  int32_t FSlideSize = 120;
  int32_t FSlideDistance = 2;
  int32_t FSlideMargin = 7;
  double FFirstThumbIdx = 1;
  int32_t FNumSlidesHoriz = 1;
  int32_t FNumSlidesVert = 1;
  std::unique_ptr<TBitFld> FSelection;  // bit = slide - Min
  int32_t FLastClicked = 0;
  int32_t FLastHiLite = 0;
  bool FPainting = false;
  std::unique_ptr<TBitmap> FBuffer;
};

}  // namespace vexa
