#pragma once
/// @file
/// Messages of the control framework: the message record, the message ids
/// controls exchange, virtual key codes, shift states and the mouse and key
/// event types. Ids and key codes keep the platform's numbers, so code that
/// compares them against literal values keeps working.

#include <cstdint>
#include <functional>

#include "platform/Vexa_classes.h"
#include "platform/Vexa_export.h"
#include "platform/graphics/Vexa_graphtypes.h"

namespace vexa {

/// A message as controls receive it in WndProc and Dispatch. Result is the
/// answer a handler gives back to the sender (0 unless a handler sets it).
struct VEXA_API TMessage {
  /// The message id (WM_..., CM_... or an application's own).
  uint32_t Msg = 0;
  /// First parameter; its meaning depends on the id.
  intptr_t WParam = 0;
  /// Second parameter; its meaning depends on the id.
  intptr_t LParam = 0;
  /// The handler's answer to the sender.
  intptr_t Result = 0;
};

// Window messages.
/// The control got the keyboard focus (FocusGained).
constexpr uint32_t WM_SETFOCUS = 0x0007;
/// The control lost the keyboard focus (FocusLost).
constexpr uint32_t WM_KILLFOCUS = 0x0008;
/// Not sent by the framework (painting goes through Paint).
constexpr uint32_t WM_PAINT = 0x000F;
/// Not sent by the framework (forms close through Close).
constexpr uint32_t WM_CLOSE = 0x0010;
/// A key went down: WParam the key code (a handler sets it to 0 to eat the
/// key), LParam the TShiftState.
constexpr uint32_t WM_KEYDOWN = 0x0100;
/// A key came up: WParam and LParam as WM_KEYDOWN.
constexpr uint32_t WM_KEYUP = 0x0101;
/// A character was typed: WParam its Unicode code point (set to 0 to eat it).
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_CONTEXTMENU = 0x007B;  ///< LParam: client point; Result 1 = handled
/// A timer fired: WParam the timer id.
constexpr uint32_t WM_TIMER = 0x0113;
/// Mouse messages: WParam the TShiftState, LParam the client point
/// (PackMousePos). The DBLCLK ids are the second press of a double click.
///@{
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
///@}
/// The wheel turned: the high 16 bits of WParam are the signed delta (120
/// per notch), the low 16 bits the TShiftState; LParam the client point;
/// Result 1 when handled.
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
/// First id for an application's own messages (Dispatch ignores unknown
/// ids; override it to handle them).
constexpr uint32_t WM_USER = 0x0400;

// Control messages (notifications between controls).
/// First control message id.
constexpr uint32_t CM_BASE = 0xB000;
constexpr uint32_t CM_DIALOGKEY = CM_BASE + 5;  ///< WParam: key; Result 1 = handled
/// The parent's font changed: a control with ParentFont copies it.
constexpr uint32_t CM_PARENTFONTCHANGED = CM_BASE + 8;
/// The parent's colour changed: a control with ParentColor copies it.
constexpr uint32_t CM_PARENTCOLORCHANGED = CM_BASE + 9;
/// Visible changed (WParam 1 shown, 0 hidden): VisibleChanged.
constexpr uint32_t CM_VISIBLECHANGED = CM_BASE + 11;
/// Enabled changed: EnabledChanged.
constexpr uint32_t CM_ENABLEDCHANGED = CM_BASE + 12;
/// Color changed: ColorChanged.
constexpr uint32_t CM_COLORCHANGED = CM_BASE + 13;
/// The font changed: FontChanged.
constexpr uint32_t CM_FONTCHANGED = CM_BASE + 14;
/// Cursor changed (no handler in the framework).
constexpr uint32_t CM_CURSORCHANGED = CM_BASE + 15;
/// The text changed: TextChanged.
constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
/// The pointer entered the control: MouseEnter.
constexpr uint32_t CM_MOUSEENTER = CM_BASE + 19;
/// The pointer left the control: MouseLeave.
constexpr uint32_t CM_MOUSELEAVE = CM_BASE + 20;
/// Broadcast by grouped buttons when one goes down: WParam is the group
/// index, LParam the sending control (a TControl*).
constexpr uint32_t CM_BUTTONPRESSED = CM_BASE + 24;  // $B018
/// The focus moved into the control or a descendant: DoEnter.
constexpr uint32_t CM_ENTER = CM_BASE + 27;
/// The focus left the control and its descendants: DoExit.
constexpr uint32_t CM_EXIT = CM_BASE + 28;

// Virtual key codes.
/// Key codes of the keyboard's keys (VK_MENU is Alt; VK_PRIOR and VK_NEXT
/// are Page Up and Page Down).
///@{
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_SHIFT = 0x10;
constexpr uint16_t VK_CONTROL = 0x11;
constexpr uint16_t VK_MENU = 0x12;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_PRIOR = 0x21;
constexpr uint16_t VK_NEXT = 0x22;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_LEFT = 0x25;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_RIGHT = 0x27;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_INSERT = 0x2D;
constexpr uint16_t VK_DELETE = 0x2E;
///@}
// '0'..'9' and 'A'..'Z' are their ASCII codes.
/// Number pad digits 0 to 9.
///@{
constexpr uint16_t VK_NUMPAD0 = 0x60;
constexpr uint16_t VK_NUMPAD1 = 0x61;
constexpr uint16_t VK_NUMPAD2 = 0x62;
constexpr uint16_t VK_NUMPAD3 = 0x63;
constexpr uint16_t VK_NUMPAD4 = 0x64;
constexpr uint16_t VK_NUMPAD5 = 0x65;
constexpr uint16_t VK_NUMPAD6 = 0x66;
constexpr uint16_t VK_NUMPAD7 = 0x67;
constexpr uint16_t VK_NUMPAD8 = 0x68;
constexpr uint16_t VK_NUMPAD9 = 0x69;
///@}
/// Number pad +, - and decimal separator.
///@{
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
///@}
/// Function keys F1, F2, F4, F5.
///@{
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F4 = 0x73;
constexpr uint16_t VK_F5 = 0x74;
///@}
/// The "=+", ",", "-" and "." keys of the main block.
///@{
constexpr uint16_t VK_OEM_PLUS = 0xBB;   // the "=+" key
constexpr uint16_t VK_OEM_COMMA = 0xBC;
constexpr uint16_t VK_OEM_MINUS = 0xBD;
constexpr uint16_t VK_OEM_PERIOD = 0xBE;
///@}

/// Modifier keys and mouse buttons held during an input event.
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
/// Set of TShiftStateItem ordinals as bits.
using TShiftState = uint32_t;
/// The bit of one item in a TShiftState.
constexpr TShiftState ShiftBit(TShiftStateItem Item) { return TShiftState{1} << Item; }

/// Mouse buttons.
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

/// A mouse button went down or up at the client point (X, Y).
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
/// The pointer moved to the client point (X, Y).
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
/// Wheel: WheelDelta is +120 per notch away from the user; MousePos in
/// client coordinates. Set Handled to stop the search for a receiver.
using TMouseWheelEvent = std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
/// Key down and up: setting Key to 0 consumes the key.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
/// Character typed, as a Unicode code point; setting Key to 0 consumes it.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

}  // namespace vexa
