#pragma once
// Paint routines shared by the numeric controls: the line colours of a
// colour scheme, the anchor table of rotated text, the bar frame rule and
// the tolerant picture loader.

#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/graphics/Vexa_canvas.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa::paintkit_detail {

/// Gray and light line colours: $808080 / $FFFFFF for csFixedGray (ordinal
/// 0), the button shadow and highlight colours for every other value.
void SchemeLineColors(TColorScheme Scheme, TColor& Gray, TColor& Light);

/// Offset of the output point of a text of TextWidth x TextHeight rotated by
/// AngleDeg (counter-clockwise) from its anchor: the middle of the text's
/// left end (taLeftJustify), right end (taRightJustify) or centre (taCenter),
/// rotated with the text. hw = TextWidth div 2, hh = TextHeight div 2.
TPoint RotatedTextOffset(TAlignment Alignment, int32_t TextWidth, int32_t TextHeight, double AngleDeg);

/// The frame rule of the bars (styles 0 ... 5) around the rectangle
/// (L, T, R, B) with right and bottom exclusive: lines end one pixel before
/// their end point, outlines cover x = L ... R-1 and y = T ... B-1. For
/// styles 2 ... 5 the corner pixels (L, B-1) and (R-1, T) then get Corner.
void DrawBarFrame(TCanvas& Canvas, TFrameStyle Style, const TRect& R, TColor Black, TColor Gray,
                  TColor Light, TColor Corner);

/// Loads a BMP, PNG or JPEG file (chosen by content) into Picture; false
/// (Picture unchanged) when the file is missing or cannot be read.
bool TryLoadPicture(const std::string& FileName, TBitmap& Picture);

/// Clamps a double to [Lo, Hi]; NaN gives Lo.
double ClampReal(double X, double Lo, double Hi);

}  // namespace vexa::paintkit_detail
