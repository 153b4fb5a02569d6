/*
 * Runs forms. Each form paints its control tree into its own surface bitmap on demand, tracking a
 * dirty rectangle, and tells the backend when it is shown, hidden, moved or painted. ShowModal
 * pushes the form onto a shared modal stack and spins ProcessMessages and backend pumping until a
 * modal result is set or the form is freed. Each message step pumps events, fires due timers,
 * deletes released forms and then paints visible forms, so Release defers deletion to that point.
 * Application and Screen are singletons that live until exit.
 */
#include "platform/ui/Vexa_forms.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Vexa_input.h"
#include "platform/ui/Vexa_timers.h"
#include "platform/ui/internal/Vexa_framework.h"
#include "platform/ui/internal/Vexa_hints.h"
#include "platform/graphics/Vexa_resources.h"

namespace vexa {

/// Paints control trees into their form's surface (a friend of TControl).
class TControlPainter {
public:
  static void Paint(TControl& Control, const TRect& Clip) {
    const TRect area = Control.FormRect();
    const TRect visible = IntersectRect(area, Clip);
    if (visible.IsEmpty()) return;
    TCanvas& canvas = Control.ControlCanvas();
    canvas.ResetClipRect();
    // The clip is turned into control-local coordinates. An area of (10,10,110,60) with a clip of
    // (0,0,50,50) gives a visible part of (10,10,50,50) and a local clip of (0,0,40,40).
    canvas.IntersectClipRect(Rect(visible.Left - area.Left, visible.Top - area.Top, visible.Right - area.Left,
                                  visible.Bottom - area.Top));
    canvas.Font().Assign(Control.Font());
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Control.Color());
    // alive goes null if painting frees the control, and then its children are skipped.
    const TControlRef alive(&Control);
    try {
      Control.PaintControl(canvas);
    } catch (...) {
      Application().HandleException(&Control);
    }
    auto* parent = dynamic_cast<TWinControl*>(alive.Get());
    if (!parent) return;
    // The children are captured as refs first, so a paint handler that adds or frees controls
    // neither disturbs the loop nor leaves a freed child to be painted.
    std::vector<TControlRef> children;
    for (int32_t i = 0; i < parent->ControlCount(); ++i) children.emplace_back(parent->Controls(i));
    for (const TControlRef& ref : children)
      if (TControl* child = ref.Get(); child && child->Visible()) Paint(*child, visible);
  }
};

namespace {

TRect UnionRect(const TRect& A, const TRect& B) {
  // An empty rect counts as no area, so a union with an empty FDirty just takes the other rect.
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
              std::max(A.Bottom, B.Bottom));
}

struct TModalState {
  std::vector<TForm*> Stack;
  TModalHandler Handler;
};

TModalState& ModalState() {
  static TModalState* state = new TModalState();  // lives until exit
  return *state;
}

}  // namespace

TForm* TopModalForm() { return ModalState().Stack.empty() ? nullptr : ModalState().Stack.back(); }

bool HasOverlays(const TForm& Form) {
  return framework_detail::MenuOpenOn(Form) || framework_detail::DropDownOpenOn(Form) || hints_detail::HintOpenOn(Form);
}

void PaintOverlays(const TForm& Form, TBitmap& Dest) {
  framework_detail::PaintDropDownOverlay(Form, Dest);
  framework_detail::PaintMenuOverlays(Form, Dest);
  hints_detail::PaintHintOverlay(Form, Dest);
}

namespace framework_detail {

void PaintTree(TControl& Control, const TRect& Clip) { TControlPainter::Paint(Control, Clip); }

}  // namespace framework_detail

TModalHandler SetModalHandler(TModalHandler Handler) {
  // The previous handler is returned so a caller can put it back. ShowModal calls the handler
  // right after Show.
  TModalHandler old = std::move(ModalState().Handler);
  ModalState().Handler = std::move(Handler);
  return old;
}

// ------------------------------------------------------------------- TForm

TForm::TForm(TComponent* AOwner) : TCustomControl(AOwner) {
  StoreBounds(0, 0, 320, 240);
  SetVisibleFlag(false);
  // The surface is sized along with the stored bounds, so the two start equal.
  FSurface.SetSize(320, 240);
  Screen().AddForm(this);
}

TForm::~TForm() {
  // OnDestroy runs first, while the form is still whole. The form is then removed from menus,
  // drop-downs, the backend, the modal stack, the screen list and the main-form slot.
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      Application().HandleException(this);
    }
  }
  framework_detail::CloseMenusOf(*this);
  framework_detail::CloseDropDownsOf(*this);
  if (Visible()) Backend().FormHidden(*this);
  std::erase(ModalState().Stack, this);
  Screen().RemoveForm(this);
  if (Application().MainForm() == this) Application().SetMainForm(nullptr);
  // Children go while the surface they draw on still exists.
  DestroyChildren();
}

TWinControl* TForm::ActiveControl() const { return static_cast<TWinControl*>(FActiveControl.Get()); }

void TForm::SetActiveControl(TWinControl* Control) {
  if (!Control) {
    FocusControl(nullptr);
    return;
  }
  // Controls on another form are ignored.
  if (GetParentForm(Control) == this) Control->SetFocus();
}

void TForm::FocusControl(TWinControl* Control) {
  TWinControl* old = ActiveControl();
  if (old == Control) return;
  // The controls the focus leaves and enters, below their common ancestor.
  std::vector<TControlRef> oldChain, newChain;
  for (TControl* c = old; c && c != this; c = c->Parent()) oldChain.emplace_back(c);
  for (TControl* c = Control; c && c != this; c = c->Parent()) newChain.emplace_back(c);
  // Drops the shared ancestors, so only the controls actually left or entered get CM_EXIT or
  // CM_ENTER. If X and Y sit in one panel P, P gets neither message.
  while (!oldChain.empty() && !newChain.empty() && oldChain.back().Get() == newChain.back().Get()) {
    oldChain.pop_back();
    newChain.pop_back();
  }
  // The new control is recorded before any message is sent, so handlers already see it as active.
  FActiveControl = TControlRef(Control);
  if (old) old->Perform(WM_KILLFOCUS, 0, 0);
  for (const TControlRef& ref : oldChain)
    if (TControl* c = ref.Get()) c->Perform(CM_EXIT, 0, 0);
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (TControl* c = it->Get()) c->Perform(CM_ENTER, 0, 0);
  // WM_SETFOCUS is sent only if no handler moved the focus elsewhere in the meantime.
  if (TWinControl* now = ActiveControl(); now && now == Control) now->Perform(WM_SETFOCUS, 0, 0);
}

void TForm::SetModalResult(TModalResult Value) { FModalResult = Value; }

void TForm::SetVisible(bool Value) {
  if (Value == Visible()) return;
  SetVisibleFlag(Value);
  if (Value) {
    // The form paints before the backend shows it, so its first frame is complete. The first tab
    // stop gets the focus if nothing has it yet.
    HandleNeeded();
    FFullPaintNeeded = true;
    if (OnShow) OnShow(this);
    if (!ActiveControl()) SelectNext(nullptr, true, true);
    PaintPending();
    Backend().FormShown(*this);
    Screen().SetActiveForm(this);
  } else {
    framework_detail::CloseMenusOf(*this);
    framework_detail::CloseDropDownsOf(*this);
    if (OnHide) OnHide(this);
    Backend().FormHidden(*this);
    if (Screen().ActiveForm() == this) Screen().SetActiveForm(nullptr);
  }
}

void TForm::Close() {
  // OnCloseQuery can veto the close; otherwise OnClose picks the action, and caNone also keeps the
  // form open.
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  // FCloseFired stops ShowModal from running OnClose a second time.
  FCloseFired = true;
  if (Modal()) {
    // A modal form only gets a result here (mrCancel if none was set); ShowModal's loop ends and
    // hides it.
    if (FModalResult == mrNone) FModalResult = mrCancel;
    if (action == caFree) Release();
    return;  // ShowModal hides the form
  }
  if (action == caFree) Release();
  else Hide();
  // Closing the main form outside a modal loop ends the application.
  if (Application().MainForm() == this) Application().Terminate();
}

TModalResult TForm::ShowModal() {
  // Showing an already visible or modal form modally throws.
  if (Visible() || Modal()) throw EInvalidOperation("Cannot make a visible window modal");
  FModalResult = mrNone;
  FCloseFired = false;
  ++FModalLevel;
  ModalState().Stack.push_back(this);
  TForm* previousActive = Screen().ActiveForm();
  // A press that opened the form ends here: the form takes the next clicks.
  EndMousePress();
  hints_detail::Cancel();
  const TControlRef self(this);
  // finish runs both on a normal end and on an exception. It does nothing if the form was freed,
  // and it reactivates the previous form only if that form is still in the screen's list.
  auto finish = [&] {
    if (!self) return;
    std::erase(ModalState().Stack, this);
    --FModalLevel;
    Hide();
    if (previousActive && Screen().FForms.end() !=
                              std::find(Screen().FForms.begin(), Screen().FForms.end(), previousActive))
      Screen().SetActiveForm(previousActive);
  };
  try {
    Show();
    if (TModalHandler handler = ModalState().Handler) handler(*this);
    while (self && FModalResult == mrNone) {
      Application().ProcessMessages();
      if (!self || FModalResult != mrNone) break;
      // Application termination or a false result from PumpEvents ends the modal loop with
      // mrCancel.
      if (Application().Terminated() || !Backend().PumpEvents(true, NextTimerDeadline())) FModalResult = mrCancel;
    }
  } catch (...) {
    finish();
    throw;
  }
  if (!self) return mrCancel;  // freed by a handler while modal
  // When the result was set directly, as SetModalResult does, rather than through Close, OnClose
  // still runs once here.
  if (!FCloseFired && OnClose) {
    TCloseAction action = caHide;
    OnClose(this, action);
    if (action == caFree) Release();
  }
  const TModalResult result = FModalResult;
  finish();
  return result;
}

// Deletion waits for FreeReleasedForms in the next ProcessMessages. The ref goes null if the form
// is deleted earlier, and deleting null does nothing.
void TForm::Release() { Application().FReleased.emplace_back(this); }

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Sizes are compared after clamping to 0, so a negative width counts as 0.
  const bool resized = std::max(AWidth, 0) != Width() || std::max(AHeight, 0) != Height();
  if (resized) FSurface.SetSize(std::max(AWidth, 0), std::max(AHeight, 0));  // raises before any change
  const TRect old = BoundsRect();
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (resized) FFullPaintNeeded = true;
  // The backend hears only about visible forms whose bounds actually changed.
  if (Visible() && !(old == BoundsRect())) Backend().FormChanged(*this);
}

void TForm::TextChanged() {
  TCustomControl::TextChanged();
  if (Visible()) Backend().FormChanged(*this);
}

// A form's client origin is its own position, with no frame offset.
TPoint TForm::ClientOrigin() const { return Point(Left(), Top()); }

void TForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TForm::InvalidateArea(const TRect& R) {
  const TRect clipped = IntersectRect(R, Rect(0, 0, Width(), Height()));
  // The dirty area grows as a bounding box: invalidating (0,0,10,10) and then (50,50,60,60)
  // repaints (0,0,60,60).
  if (!clipped.IsEmpty()) FDirty = UnionRect(FDirty, clipped);
}

bool TForm::PaintPending() {
  TRect area;
  if (FFullPaintNeeded) area = Rect(0, 0, Width(), Height());
  else area = FDirty;
  // The flags are cleared before painting, so anything invalidated during painting goes into the
  // next pass.
  FFullPaintNeeded = false;
  FDirty = TRect{};
  if (area.IsEmpty()) return false;
  framework_detail::PaintTree(*this, area);
  if (Visible()) Backend().FormPainted(*this, area);
  return true;
}

void TForm::PaintTo(TBitmap& Dest) {
  PaintPending();
  Dest.Assign(FSurface);
  // Overlays are drawn only on the copy, so the surface never holds menus or hints. The hint is
  // drawn last, on top.
  framework_detail::PaintOverlays(*this, Dest);
}

// ------------------------------------------------------------ TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}
TApplication::~TApplication() = default;

void TApplication::SetMainForm(TForm* Form) { FMainForm = Form; }

void TApplication::Run() {
  // Without a main form, the first form on the screen becomes the main form.
  if (!FMainForm && Screen().FormCount() > 0) FMainForm = Screen().Forms(0);
  if (FMainForm && !FMainForm->Visible()) FMainForm->Show();
  while (!FTerminated) {
    ProcessMessages();
    // The loop ends once the main form is hidden or gone.
    if (FTerminated || !FMainForm || !FMainForm->Visible()) break;
    if (!Backend().PumpEvents(true, NextTimerDeadline())) break;
  }
}

void TApplication::ProcessMessages() {
  try {
    Backend().PumpEvents(false, -1);
  } catch (...) {
    HandleException(this);
  }
  const int64_t now = Backend().TickCount();
  // All timers due at this single tick are fired before the forms are freed and painted.
  while (FireNextTimer(now)) {
  }
  FreeReleasedForms();
  PaintForms();
}

void TApplication::FreeReleasedForms() {
  std::vector<TControlRef> released;
  // The list is swapped out, so forms released while others are being deleted wait for the next
  // round.
  released.swap(FReleased);
  for (const TControlRef& ref : released) delete ref.Get();
}

void TApplication::PaintForms() {
  std::vector<TControlRef> forms;
  // The forms are captured as refs, so a form freed by another form's painting is skipped.
  for (int32_t i = 0; i < Screen().FormCount(); ++i) forms.emplace_back(Screen().Forms(i));
  for (const TControlRef& ref : forms)
    if (auto* form = static_cast<TForm*>(ref.Get()); form && form->Visible()) form->PaintPending();
}

void TApplication::HandleException(TObject* Sender) {
  // Must be called from inside a catch block; with no current exception, nothing happens.
  if (!std::current_exception()) return;
  std::string message;
  try {
    throw;
  } catch (const EAbort&) {
    return;
  } catch (const std::exception& e) {
    if (OnException) {
      try {
        OnException(Sender, e);
        return;
      } catch (const std::exception& inner) {
        message = inner.what();
      } catch (...) {
        message = "Unknown exception in the exception handler";
      }
    } else {
      message = e.what();
    }
  } catch (...) {
    message = "Unknown exception";
  }
  // Every unhandled message is kept in FHandled and also printed to stderr.
  FHandled.push_back(message);
  std::fprintf(stderr, "Exception: %s\n", message.c_str());
}

// ----------------------------------------------------------------- TScreen

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

TForm* TScreen::Forms(int32_t Index) const {
  if (Index < 0 || Index >= FormCount()) return nullptr;
  return FForms[static_cast<size_t>(Index)];
}

TWinControl* TScreen::ActiveControl() const { return FActiveForm ? FActiveForm->ActiveControl() : nullptr; }

void TScreen::AddForm(TForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TForm* Form) {
  std::erase(FForms, Form);
  if (FActiveForm == Form) FActiveForm = nullptr;
}

void TScreen::SetCursor(TCursor Value) {
  FCursorLog.push_back(Value);
  FCursor = Value;
  TCursor under = crDefault;
  // The control cursor comes from the first non-default cursor found walking up from the control
  // under the mouse.
  for (TControl* c = MouseControl(); c && under == crDefault; c = c->Parent()) under = c->Cursor();
  SetCursorUnderPointer(under);
}

void TScreen::SetCursorUnderPointer(TCursor ControlCursor) {
  // A screen cursor other than crDefault overrides any control cursor. The backend is called only
  // when the effective cursor changes.
  const TCursor effective = FCursor != crDefault ? FCursor : ControlCursor;
  if (effective == FEffectiveCursor) return;
  FEffectiveCursor = effective;
  Backend().SetPointerCursor(effective);
}

const TCursorImage* TScreen::Cursors(TCursor Id) const {
  for (const auto& [id, image] : FCursors)
    if (id == Id) return &image;
  return nullptr;
}

void TScreen::SetCursors(TCursor Id, const TCursorImage& Image) {
  // Any old image for this Id is removed first. A new one is stored only for a positive Id with a
  // non-empty image, so other calls just remove.
  std::erase_if(FCursors, [Id](const auto& entry) { return entry.first == Id; });
  if (Id > 0 && Image.Image && !Image.Image->Empty()) FCursors.emplace_back(Id, Image);
}

void TScreen::LoadCursorFromResource(TCursor Id, const std::string& ResName, TPoint HotSpot) {
  TCursorImage cursor;
  cursor.Image = std::make_shared<TBitmap>();
  CreateResourceBitmap(ResName, *cursor.Image);
  cursor.Mask = std::make_shared<TBitmap>();
  if (BitmapResourceExists(ResName + "_MASK")) {
    CreateResourceBitmap(ResName + "_MASK", *cursor.Mask);
  } else {
    // With no mask resource, the mask is a blank bitmap the size of the picture.
    cursor.Mask->SetSize(cursor.Image->Width(), cursor.Image->Height());  // black: every pixel shown
  }
  if (cursor.Mask->Width() != cursor.Image->Width() || cursor.Mask->Height() != cursor.Image->Height())
    throw EInvalidGraphic("Cursor: the mask of " + ResName + " differs in size from the picture");
  // The hot spot is clamped into the picture: a 16x16 image with a hot spot of (20,-3) gives
  // (15,0).
  cursor.HotSpot = Point(std::clamp(HotSpot.X, 0, std::max(cursor.Image->Width() - 1, 0)),
                         std::clamp(HotSpot.Y, 0, std::max(cursor.Image->Height() - 1, 0)));
  SetCursors(Id, cursor);
}

void TScreen::SetSize(int32_t AWidth, int32_t AHeight) {
  // Sizes below 1 become 1.
  FWidth = std::max(AWidth, 1);
  FHeight = std::max(AHeight, 1);
}

TApplication& Application() {
  static TApplication* application = new TApplication(nullptr);  // lives until exit
  return *application;
}

TScreen& Screen() {
  static TScreen* screen = new TScreen(nullptr);  // lives until exit
  return *screen;
}

}  // namespace vexa
