#pragma once
/// @file
/// TOnOffBut: a two-state picture (switch, check box, radio button, slider,
/// lamp, arrow, traffic light, smiley, ...) with up to four captions
/// around it. A click on the picture toggles the state; buttons with the
/// same group index on one parent behave like radio buttons.

#include <array>
#include <cstdint>
#include <string>

#include "fundora/Vexa_vexabase.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_bitmap.h"
#include "platform/ui/Vexa_controls.h"
#include "platform/ui/Vexa_presstracker.h"
#include "platform/ui/Vexa_stdctrls.h"

namespace vexa {

/// Picture styles; the ordinal names the bitmap resource (oobsUser: the
/// four user pictures).
enum TOnOffButStyle : uint8_t {
  oobsUser, oobsCheckbox, oobsRadioBut, oobsSlideTB, oobsSlideLR, oobsColSlideTB, oobsColSlideLR,
  oobsLedRedGreen, oobsArrowTopRgt, oobsArrowUpDown, oobsArrowLeftRight, oobsTrafficLPed,
  oobsBeveledLed, oobsSmileyYellow, oobsSmileyRedGrn, oobsBulb, oobsButLamp, oobsHDLeft, oobsHDRight,
  oobsUser1, oobsUser2, oobsUser3, oobsUser4, oobsUser5
};
/// oomaNone: the mouse does not toggle; oomaFocused: only a press strictly
/// inside the picture; oomaPlain: a press anywhere on the control.
enum TOOButMouseAction : uint8_t { oomaNone, oomaFocused, oomaPlain };
/// oobmNormalBut: each click toggles; oobmSpeedBut: on while the button is
/// held, off again on release.
enum TOOButMode : uint8_t { oobmNormalBut, oobmSpeedBut };

/// The on/off button (default size 100 x 50).
///
/// Pictures: index 2 * OnOff + Enabled (off-disabled 0, off-enabled 1,
/// on-disabled 2, on-enabled 3), taken from the 2 x 2 cells of the style's
/// resource (top row enabled, left column on); pixels of the key colour
/// $EBBEEB are background. The picture is drawn at (LeftSpace + 1,
/// TopSpace + 1).
///
/// Mouse: a left press that counts (MouseAction, position) toggles the
/// state unless the button is the "on" one of a group without AllowAllOff.
/// The left release after such a press switches a speed-mode button off,
/// wherever it happens, and fires OnClick when the release position counts
/// as well. The framework's own click does nothing, so OnClick comes only
/// from this path.
///
/// Groups: a button switched on (and one whose GroupIndex or AllowAllOff
/// is set, or that finished loading) broadcasts CM_BUTTONPRESSED to its
/// parent's children; another on/off button of that group switches itself
/// off when both are on and takes over the sender's AllowAllOff. Other
/// controls' messages are not heard, and none is answered, so every
/// sibling hears each message.
class VEXA_API TOnOffBut : public TGraphicControl {
public:
  /// 100 x 50, style oobsColSlideLR, switched on, the picture centred
  /// (ProcessResize in OnResize).
  explicit TOnOffBut(TComponent* AOwner);
  ~TOnOffBut() override;

  /// The "on" button of a group may be switched off, leaving none on (default
  /// true); setting it informs the group, whose buttons take the value over.
  ///@{
  bool AllowAllOff() const { return FAllowAllOff; }
  void SetAllowAllOff(bool Value);
  ///@}
  /// Keeps the picture centred in the control (default true); switching it on
  /// centres the picture at once.
  ///@{
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool Value);
  ///@}
  /// Caption below the picture.
  ///@{
  const std::string& BottomText() const { return FCaptions[kBottom]; }
  void SetBottomText(const std::string& Value) { SetCaptionText(kBottom, Value); }
  ///@}
  /// Caption left of the picture.
  ///@{
  const std::string& LeftText() const { return FCaptions[kLeft]; }
  void SetLeftText(const std::string& Value) { SetCaptionText(kLeft, Value); }
  ///@}
  /// Caption right of the picture.
  ///@{
  const std::string& RightText() const { return FCaptions[kRight]; }
  void SetRightText(const std::string& Value) { SetCaptionText(kRight, Value); }
  ///@}
  /// Caption above the picture.
  ///@{
  const std::string& TopText() const { return FCaptions[kTop]; }
  void SetTopText(const std::string& Value) { SetCaptionText(kTop, Value); }
  ///@}
  /// Alignment of BottomText (default taCenter).
  ///@{
  TAlignment BottomTextAlignment() const { return FAlignments[kBottom]; }
  void SetBottomTextAlignment(TAlignment Value) { SetCaptionAlignment(kBottom, Value); }
  ///@}
  /// Alignment of LeftText (default taRightJustify: next to the picture).
  ///@{
  TAlignment LeftTextAlignment() const { return FAlignments[kLeft]; }
  void SetLeftTextAlignment(TAlignment Value) { SetCaptionAlignment(kLeft, Value); }
  ///@}
  /// Alignment of RightText (default taLeftJustify: next to the picture).
  ///@{
  TAlignment RightTextAlignment() const { return FAlignments[kRight]; }
  void SetRightTextAlignment(TAlignment Value) { SetCaptionAlignment(kRight, Value); }
  ///@}
  /// Alignment of TopText (default taCenter).
  ///@{
  TAlignment TopTextAlignment() const { return FAlignments[kTop]; }
  void SetTopTextAlignment(TAlignment Value) { SetCaptionAlignment(kTop, Value); }
  ///@}
  /// Picture style (default oobsColSlideLR); setting it loads the style's
  /// pictures (and their size) and re-centres with AutoCenter.
  ///@{
  TOnOffButStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TOnOffButStyle Value);
  ///@}
  /// Background, also behind the pictures' key-colour pixels (default clBtnFace).
  ///@{
  TColor ColorBackgnd() const { return FColorBackgnd; }
  void SetColorBackgnd(TColor Value);
  ///@}
  /// Line colours: black, $808080 and $FFFFFF for csFixedGray (default), the
  /// button shadow and highlight colours otherwise.
  ///@{
  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  ///@}
  /// Colour of the captions (default clBlack).
  ///@{
  TColor ColorText() const { return FColorText; }
  void SetColorText(TColor Value);
  ///@}
  /// Frame around the control (default fsLowered).
  ///@{
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(TFrameStyle Value);
  ///@}
  /// Group of buttons of the same parent of which at most one is on; 0 (default)
  /// for none. Setting it informs the group.
  ///@{
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value);
  ///@}
  /// x of the picture: ignored when negative, limited to Width;
  /// with AutoCenter the picture is re-centred instead.
  ///@{
  int32_t LeftSpace() const { return FLeftSpace; }
  void SetLeftSpace(int32_t Value);
  ///@}
  /// y of the picture: ignored when negative, limited to Height;
  /// with AutoCenter the picture is re-centred instead.
  ///@{
  int32_t TopSpace() const { return FTopSpace; }
  void SetTopSpace(int32_t Value);
  ///@}
  /// Toggle or speed button (default oobmNormalBut); oobmSpeedBut also switches
  /// the button off.
  ///@{
  TOOButMode Mode() const { return FMode; }
  void SetMode(TOOButMode Value);
  ///@}
  /// Where a press toggles the button (default oomaFocused: on the picture).
  ///@{
  TOOButMouseAction MouseAction() const { return FMouseAction; }
  void SetMouseAction(TOOButMouseAction Value);
  ///@}
  /// The state (default on). Setting it is ignored when unchanged, or when
  /// switching off the button of a group without AllowAllOff; switching on
  /// informs the group.
  ///@{
  bool OnOff() const { return FOnOff; }
  void SetOnOff(bool Value);
  ///@}
  /// Lets the parent show through around the picture and captions (default false).
  ///@{
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  ///@}

  /// Picture size: half the resource's width and height.
  ///@{
  int32_t GlyphWidth() const { return FGlyphWidth; }
  int32_t GlyphHeight() const { return FGlyphHeight; }
  ///@}
  /// Picture of index 0 ... 3 (2 * on + enabled); index clamped.
  const TBitmap& Picture(int32_t Index) const;
  /// User picture of index 0 ... 3 (the pictures of oobsUser); index clamped.
  const TBitmap& UserPicture(int32_t Index) const;
  /// The line colours of frames and captions: black, gray and light (ColorScheme).
  ///@{
  TColor LineBlack() const { return FBlack; }
  TColor LineGray() const { return FGray; }
  TColor LineLight() const { return FLight; }
  ///@}

  /// The handler the constructor puts into OnResize: with a parent and
  /// AutoCenter on, re-centres the picture; then repaints.
  void ProcessResize(TObject* Sender);
  /// Sets the four user pictures from Img in the resource layout (2 x 2
  /// cells of Width div 2 x Height div 2, top row enabled, left column on);
  /// under oobsUser also the pictures and their size, then re-centres (with
  /// AutoCenter) and repaints. An image smaller than 2 x 2 changes nothing.
  void SetUserGlyph(const TBitmap& Img);
  /// Reads a bitmap file and passes it to SetUserGlyph. Errors of the file
  /// (EFOpenError, EInvalidGraphic) propagate; the pictures stay unchanged.
  void LoadUserGlyph(const std::string& FName);

  /// Does nothing: OnClick fires from the mouse-up path.
  void Click() override;

  /// From another TOnOffBut: everything but GroupIndex, AllowAllOff and
  /// Mode; otherwise the platform's assignment.
  void Assign(const TPersistent& Source) override;

protected:
  void AssignTo(TPersistent& Dest) const override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  /// A left press that counts toggles the state (see the class).
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  /// Ends a counted press: a speed button goes off; OnClick fires when the
  /// release counts too.
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Paint() override;

private:
  enum TCaption : uint8_t { kLeft, kRight, kTop, kBottom };

  void SetCaptionText(TCaption Which, const std::string& Value);
  void SetCaptionAlignment(TCaption Which, TAlignment Value);
  void Changed() { Invalidate(); }
  void Center();
  void LoadPictures();
  void InformGroup();
  void ButtonPressed(const TMessage& Message);
  bool Counts(int32_t X, int32_t Y) const;
  void DrawCaptions(TCanvas& Canvas, TCanvas& Mask, int32_t W);
  void DrawPicture(TBitmap& Buffer, TBitmap& Mask);

  std::array<TBitmap, 4> FPictures;
  std::array<TBitmap, 4> FUserPictures;
  TBitmap FMask;
  TBitmap FBuffer;
  std::array<std::string, 4> FCaptions;
  std::array<TAlignment, 4> FAlignments{taRightJustify, taLeftJustify, taCenter, taCenter};
  TPressTracker FPress;
  int32_t FGlyphWidth = 0;
  int32_t FGlyphHeight = 0;
  TColor FBlack = clBlack;
  TColor FGray = 0x808080;
  TColor FLight = 0xFFFFFF;
  bool FAllowAllOff = true;
  bool FAutoCenter = true;
  TOnOffButStyle FButtonStyle = oobsColSlideLR;
  TColor FColorBackgnd = clBtnFace;
  TColorScheme FColorScheme = csFixedGray;
  TColor FColorText = clBlack;
  TFrameStyle FFrameStyle = fsLowered;
  int32_t FGroupIndex = 0;
  int32_t FLeftSpace = 35;
  int32_t FTopSpace = 18;
  TOOButMode FMode = oobmNormalBut;
  TOOButMouseAction FMouseAction = oomaFocused;
  bool FOnOff = true;
  bool FTransparent = false;
};

}  // namespace vexa
