#pragma once
// Paint pieces shared by the numeric field and the numeric label: pixel-exact
// lines, the field frame rule and the captions left and right of a box.

#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::numio_paint_detail {

/// Sample whose height centres the captions: "(8g]}ÜÄ§".
extern const char* const CaptionSample;

/// Inclusive lines and outline, filled with the brush (style and colour left solid in Color).
void HLine(TCanvas& C, int32_t X0, int32_t X1, int32_t Y, TColor Color);
void VLine(TCanvas& C, int32_t X, int32_t Y0, int32_t Y1, TColor Color);
void Outline(TCanvas& C, int32_t L, int32_t T, int32_t R, int32_t B, TColor Color);

/// The field frame on the inclusive rectangle: fsSimple an outline in
/// Single; fsLowered ... fsEngraved an outline in Gray (Light for
/// fsEmbossed) with inner edges: lowered black top-left and Light
/// bottom-right, raised the reverse, embossed both Gray, engraved both Light.
void FieldFrame(TCanvas& C, TFrameStyle Style, int32_t L, int32_t T, int32_t R, int32_t B, TColor Single,
                TColor Gray, TColor Light);

/// x of the caption left of a box at BoxLeft: 7 (left), BoxLeft - width - 5
/// (right) or centred in 0 ... BoxLeft.
int32_t LeftCaptionX(TAlignment Alignment, int32_t TextWidth, int32_t BoxLeft);
/// x of the caption right of a box ending at BoxRight (exclusive) in a
/// control Width wide: BoxRight + 7 (left), Width - width - 6 (right) or
/// centred in BoxRight ... Width.
int32_t RightCaptionX(TAlignment Alignment, int32_t TextWidth, int32_t BoxRight, int32_t Width);

/// Draws a caption at X, centred vertically in 0 ... Band on the height of
/// CaptionSample, transparent; Enabled false embosses it (white one pixel
/// right and down, then gray).
void DrawCaption(TCanvas& C, const std::string& Text, int32_t X, int32_t Band, TColor Color, bool Enabled);

}  // namespace vexa::numio_paint_detail
