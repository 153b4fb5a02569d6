#pragma once
/// @file
/// TGradFill: a stepped colour gradient of NrColors bands between two
/// colours, horizontal, vertical or peaking in a middle band, as a
/// decorative background.

#include <cstdint>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_controls.h"

namespace vexa {

/// Bands stacked from top to bottom (gtHoriz), from left to right (gtVert),
/// or climbing towards a middle band (gtMidBandHoriz, gtMidBandVert).
enum TGradType : uint8_t { gtHoriz, gtVert, gtMidBandHoriz, gtMidBandVert };
/// Grid lines on the band borders: none, horizontal, vertical, both.
enum TGridMode : uint8_t { gmNone, gmHoriz, gmVert, gmBoth };

/// A gradient fill (default size 121 x 121).
///
/// Band i of N covers y = MulDiv(i, H, N) ... MulDiv(i + 1, H, N) (the
/// horizontal types) or the same in x; its colour is, per RGB channel,
/// first + MulDiv(i, last - first, N) (first alone when N = 1); the mid-band
/// types use d = N div 2 and i or N - i - 1, whichever is at most d, as step
/// count over d (ColorFirst when N = 1). Grid lines are one pixel wide on
/// the band borders i = 1 ... N-1 of their direction, for every fill type.
class VEXA_API TGradFill : public TGraphicControl {
public:
  /// 121 x 121, 16 horizontal bands from 0x000080 to 0x00FFFF, no grid, no frame.
  explicit TGradFill(TComponent* AOwner);

  /// Colour of the first band (default 0x000080). Setting it sets the shown first
  /// colour and the unflipped first colour (the unflipped last one while flipped).
  ///@{
  TColor ColorFirst() const { return FColorFirst; }
  void SetColorFirst(TColor Value);
  ///@}
  /// Colour of the last (or middle) band (default 0x00FFFF). Setting it sets the
  /// shown last colour and the unflipped last colour (the unflipped first one
  /// while flipped).
  ///@{
  TColor ColorLast() const { return FColorLast; }
  void SetColorLast(TColor Value);
  ///@}
  /// True shows the unflipped pair exchanged, false the unflipped pair.
  ///@{
  bool ColorFlipped() const { return FFlipped; }
  void SetColorFlipped(bool Value);
  ///@}
  /// Direction of the bands (default gtHoriz).
  ///@{
  TGradType FillType() const { return FFillType; }
  void SetFillType(TGradType Value);
  ///@}
  /// Frame around the control (default fsNone).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// Colour of the grid lines (default 0x800000).
  ///@{
  TColor GridColor() const { return FGridColor; }
  void SetGridColor(TColor Value);
  ///@}
  /// Which band borders get grid lines (default gmNone).
  ///@{
  TGridMode GridMode() const { return FGridMode; }
  void SetGridMode(TGridMode Value);
  ///@}
  /// Number of bands (default 16), clamped to 1 ... 255.
  ///@{
  int32_t NrColors() const { return FNrColors; }
  void SetNrColors(int32_t Value);
  ///@}

  /// Sizes Bitmap to the control and draws the bands, the grid and the frame
  /// (fixed colours $FFFFFF, $C0C0C0, $808080, black, black) into it. Raises
  /// EOutOfMemory (Bitmap unchanged) when the control passes the pixel limit;
  /// painting draws straight on the control's canvas and has no such limit.
  void DrawGradient(TBitmap& Bitmap);

  /// Colour of band Index (0-based) of the current settings, as drawn.
  TColor BandColor(int32_t Index) const;

  /// Fires after every paint.
  TNotifyEvent OnPaint;

protected:
  void Paint() override;

private:
  void Changed();
  void DrawBands(TCanvas& Canvas, int32_t W, int32_t H) const;

  TColor FColorFirst = 0x000080;
  TColor FColorLast = 0x00FFFF;
  TColor FUnflippedFirst = 0x000080;
  TColor FUnflippedLast = 0x00FFFF;
  bool FFlipped = false;
  TGradType FFillType = gtHoriz;
  TFrameStyle FFrameStyle = fsNone;
  TColor FGridColor = 0x800000;
  TGridMode FGridMode = gmNone;
  int32_t FNrColors = 16;
};

}  // namespace vexa
