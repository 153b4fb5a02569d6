#pragma once
/// @file
/// Forms, the application object and the screen.
///
/// A form is a top-level window control with a retained surface. Show makes
/// it visible (its controls get their windows, the surface is painted and
/// the backend shows it); ShowModal shows it and waits for a ModalResult.
/// The modal handler (SetModalHandler) lets tests script modal forms: it is
/// asked first; under the headless backend a modal form that no handler
/// closed ends with mrCancel at once.

#include <cstdint>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vexa_export.h"
#include "platform/ui/Vexa_controls.h"

namespace vexa {

/// An operation is not allowed in the object's current state.
VEXA_DECLARE_EXCEPTION(EInvalidOperation, Exception);

/// Results of a modal form.
using TModalResult = int32_t;
/// No result yet (a modal form keeps running).
constexpr TModalResult mrNone = 0;
/// Result values of the standard buttons (OK, Cancel, Abort, Retry, Ignore,
/// Yes, No, Close, Help, Try Again, Continue, All, No to All, Yes to All).
///@{
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrTryAgain = 10;
constexpr TModalResult mrContinue = 11;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;
///@}

/// What Close does with the form after OnClose.
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
/// Asked by Close after OnCloseQuery; Action starts as caHide (caNone keeps
/// the form, caFree releases it; caMinimize hides it).
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
/// Asked first by Close; set CanClose false to keep the form open.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
/// Window border (default bsSizeable; the X11 backend keeps the window's
/// size fixed unless bsSizeable or bsSizeToolWin).
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

/// A top-level window: the root of a control tree.
class VEXA_API TForm : public TCustomControl {
public:
  /// Creates a hidden form of 320 x 240 pixels and enters it in Screen's list.
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  /// With KeyPreview the form sees every key before the focused control.
  ///@{
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  ///@}
  /// The control with the focus (nullptr: the form itself).
  TWinControl* ActiveControl() const;
  /// Moves the focus to a control of this form (ignored when it cannot take it).
  void SetActiveControl(TWinControl* Control);
  /// The result a modal form ends with (mrNone while it runs); setting a
  /// non-zero result on a modal form closes it.
  ///@{
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value);
  ///@}
  /// Window border (default bsSizeable; see TFormBorderStyle).
  ///@{
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value) { FBorderStyle = Value; }
  ///@}
  /// True while ShowModal runs for this form.
  bool Modal() const { return FModalLevel > 0; }

  void SetVisible(bool Value) override;
  /// Asks OnCloseQuery, fires OnClose and hides (or frees, or keeps) the
  /// form; a modal form without a result gets mrCancel.
  void Close();
  /// Shows the form modally and returns its ModalResult (see file comment).
  TModalResult ShowModal();
  /// Frees the form at the next pass of the loop.
  void Release();

  /// Copies the form's current picture (controls and an open popup menu)
  /// into Dest, resizing it to the form's size.
  void PaintTo(TBitmap& Dest);
  /// The retained surface (backends copy it to the screen).
  TBitmap& Surface() { return FSurface; }
  /// Paints the pending areas now; true when anything was painted.
  bool PaintPending();
  /// Marks a rectangle (form client coordinates) for repainting.
  void InvalidateArea(const TRect& R);

  /// The form is being shown (before it is painted).
  TNotifyEvent OnShow;
  /// The form is being hidden.
  TNotifyEvent OnHide;
  /// Close (or the end of ShowModal) asks what to do with the form.
  TCloseEvent OnClose;
  /// Close asks whether the form may close.
  TCloseQueryEvent OnCloseQuery;
  /// The form paints its background (Paint); its controls are drawn after.
  TNotifyEvent OnPaint;
  /// Not fired by the framework.
  TNotifyEvent OnCreate;
  /// Fired when the form is freed (exceptions go to HandleException).
  TNotifyEvent OnDestroy;

  /// Also resizes the surface (raises EOutOfMemory over the pixel limit,
  /// keeping the old size).
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  /// The form's Left/Top: the client area starts at the form's position.
  TPoint ClientOrigin() const override;

protected:
  void Paint() override;
  /// Tells the backend about the new caption of a shown form.
  void TextChanged() override;

private:
  friend class TControl;
  friend class TWinControl;
  friend class TInputRouter;
  void FocusControl(TWinControl* Control);
  void ControlGone(TControl* Control);
  void ResizeSurface();
  void DrawOverlays(TBitmap& Dest);

  bool FKeyPreview = false;
  TControlRef FActiveControl;
  TModalResult FModalResult = mrNone;
  bool FCloseFired = false;
  TFormBorderStyle FBorderStyle = bsSizeable;
  int32_t FModalLevel = 0;
  TBitmap FSurface;
  TRect FDirty;
  bool FFullPaintNeeded = true;
};

/// Handles an exception of a dispatched event.
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
/// Scripts a modal form (tests): it may click, type or set ModalResult.
using TModalHandler = std::function<void(TForm& Form)>;

/// The application: main form, message loop and exception handling.
class VEXA_API TApplication : public TComponent {
public:
  /// Creates the application object (Application() is the one instance).
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  /// The first form shown by Run (or set explicitly).
  TForm* MainForm() const { return FMainForm; }
  /// Sets the main form (nullptr clears it); closing the main form ends Run.
  void SetMainForm(TForm* Form);
  /// The application's title, the caption of message boxes of type mtCustom.
  ///@{
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  ///@}

  /// Shows the main form and runs the loop until Terminate or the main form
  /// closes. Under the headless backend it returns as soon as nothing is
  /// left to do (no event can arrive without the test driving it).
  void Run();
  /// Routes arrived events, fires due timers, frees released forms and
  /// paints pending areas, without waiting.
  void ProcessMessages();
  /// Asks Run (and a running modal loop) to end.
  void Terminate() { FTerminated = true; }
  /// True once Terminate was called (until ResetTerminated).
  bool Terminated() const { return FTerminated; }
  /// Clears the terminated flag (tests that run the loop again).
  void ResetTerminated() { FTerminated = false; }

  /// Handles the exception being thrown (call inside a catch block):
  /// OnException when assigned, else its message is recorded and printed
  /// to standard error. EAbort is silent.
  void HandleException(TObject* Sender);
  /// Messages of the exceptions handled without OnException (for tests).
  const std::vector<std::string>& HandledExceptions() const { return FHandled; }
  /// Empties HandledExceptions.
  void ClearHandledExceptions() { FHandled.clear(); }

  /// Receives the exceptions of dispatched events (HandleException).
  TExceptionEvent OnException;

  /// Milliseconds the pointer rests over a control before its hint shows
  /// (default 500; negative counts as 0). See Vexa_hints.h.
  ///@{
  int32_t HintPause() const { return FHintPause; }
  void SetHintPause(int32_t Value) { FHintPause = std::max(Value, 0); }
  ///@}
  /// Milliseconds a hint stays shown (default 2500; negative counts as 0).
  ///@{
  int32_t HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int32_t Value) { FHintHidePause = std::max(Value, 0); }
  ///@}
  /// Hides the hint shown now; the next rest of the pointer shows it again.
  void CancelHint();

private:
  friend class TForm;
  void FreeReleasedForms();
  void PaintForms();

  TForm* FMainForm = nullptr;
  std::string FTitle;
  bool FTerminated = false;
  std::vector<std::string> FHandled;
  std::vector<TControlRef> FReleased;
  int32_t FHintPause = 500;
  int32_t FHintHidePause = 2500;
};

/// A cursor picture: image and mask (same size) and the hot spot.
struct VEXA_API TCursorImage {
  /// The picture.
  std::shared_ptr<TBitmap> Image;
  /// Which pixels of Image show: the black ones (same size as Image).
  std::shared_ptr<TBitmap> Mask;
  /// The hot spot within the image.
  TPoint HotSpot;
};

/// The screen: forms, cursor and metrics.
class VEXA_API TScreen : public TComponent {
public:
  /// Creates the screen object (Screen() is the one instance).
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  /// Number of forms that exist.
  int32_t FormCount() const { return static_cast<int32_t>(FForms.size()); }
  /// Form at a 0-based index in creation order; nullptr outside.
  TForm* Forms(int32_t Index) const;
  /// The form that received input last (the top modal form while one runs).
  TForm* ActiveForm() const { return FActiveForm; }
  /// Makes a form the one that receives keys (nullptr: none).
  void SetActiveForm(TForm* Form) { FActiveForm = Form; }
  /// The focused control of the active form.
  TWinControl* ActiveControl() const;

  /// The cursor forced over every control (crDefault: each control's own);
  /// every value set is appended to CursorLog.
  ///@{
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  ///@}
  /// Every value SetCursor was given, in order (for tests); ClearCursorLog
  /// empties it.
  ///@{
  const std::vector<TCursor>& CursorLog() const { return FCursorLog; }
  void ClearCursorLog() { FCursorLog.clear(); }
  ///@}
  /// The picture of an application cursor (id > 0); nullptr for stock ids
  /// and unknown ones.
  const TCursorImage* Cursors(TCursor Id) const;
  /// Sets (or, with an empty image, removes) an application cursor.
  void SetCursors(TCursor Id, const TCursorImage& Image);
  /// Loads an application cursor from the bitmap resources: the picture
  /// ResName and its mask ResName + "_MASK" (all-opaque when absent).
  /// Raises EResNotFound when the picture is not registered.
  void LoadCursorFromResource(TCursor Id, const std::string& ResName, TPoint HotSpot);
  /// Reports the cursor of the control under the pointer (the input router does).
  void SetCursorUnderPointer(TCursor ControlCursor);
  /// The cursor the pointer shows now (forced one, else the control's under it).
  TCursor EffectiveCursor() const { return FEffectiveCursor; }

  /// The screen's size in pixels (default 1920 x 1080; the writer takes at
  /// least 1 for each).
  ///@{
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetSize(int32_t AWidth, int32_t AHeight);
  ///@}
  /// Always 96.
  int32_t PixelsPerInch() const { return 96; }

private:
  friend class TForm;
  friend class TInputRouter;
  void AddForm(TForm* Form);
  void RemoveForm(TForm* Form);

  std::vector<TForm*> FForms;
  TForm* FActiveForm = nullptr;
  TCursor FCursor = crDefault;
  TCursor FEffectiveCursor = crDefault;
  std::vector<TCursor> FCursorLog;
  std::vector<std::pair<TCursor, TCursorImage>> FCursors;
  int32_t FWidth = 1920;
  int32_t FHeight = 1080;
};

/// The application object (one for the process, never freed).
VEXA_API TApplication& Application();
/// The screen object (one for the process, never freed).
VEXA_API TScreen& Screen();

/// Installs the modal handler and returns the previous one (empty: none).
VEXA_API TModalHandler SetModalHandler(TModalHandler Handler);

}  // namespace vexa
