#ifndef PLATFORM_TEST_INPUT_H_
#define PLATFORM_TEST_INPUT_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/dragging.h"
#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/image.h"

// For tests only (library vekplatform_test_input): input as if it came from the window
// system, through Application::SendEvent, and the pixels a window shows.
namespace platform {

class Window;

namespace testing {

enum class KeyAction { kPress, kRelease, kClick };

// Sends the Linux key stroke `keys` to `window`: modifiers joined with "+" before one key,
// as in "Ctrl+W", "Meta+Shift+3", "Alt+F4", "Esc", "Return", "Left", "Space" or "a"
// ("Meta" is the Super key). A leading "CapsLock+" sends it with Caps Lock on. False when
// the text names no key.
bool SendKey(Window& window, const std::string& keys, KeyAction action = KeyAction::kClick,
             bool auto_repeat = false);

enum class MouseAction { kPress, kRelease, kDoubleClick, kMove };

// Sends a mouse event at `location` (window content coordinates, origin bottom left) with
// `button` (0 left, 1 right, 2 middle) held or changing and the keys of `modifier_flags`
// (kEventModifierFlag...) held; kMove with `button` -1 moves with no button held.
void SendMouse(Window& window, MouseAction action, const Point& location, int button = 0,
               uint64_t modifier_flags = 0);

// Sends a wheel event at `location` turning by `lines_x` and `lines_y` notches, in `phase`
// (kEventPhase...) of a scroll gesture.
void SendScrollWheel(Window& window, const Point& location, double lines_x, double lines_y,
                     unsigned phase = kEventPhaseNone);

enum class TouchAction { kPress, kMove, kRelease };

// Sends a touch screen's finger `id` pressed, moved or lifted at `location` (window content
// coordinates, origin bottom left).
void SendTouch(Window& window, TouchAction action, int id, const Point& location);

enum class DragAction { kEnter, kMove, kDrop, kLeave };

// Sends a drag of `info` (its location and what it carries) entering, moving over, dropped
// on or leaving `window`'s content. True when the window's view under it accepted the drag
// (kEnter, kMove) or the drop; false for kLeave.
bool SendDrag(Window& window, DragAction action, const DraggingInfo& info);

// Sends what an input method does to the view with the keyboard focus in `window`: `commit`
// is committed, then `preedit` becomes the composition (empty: none), with its caret at
// `cursor` (its end when negative) and underlined. False when no view has the focus.
bool SendInputMethodEvent(Window& window, const std::string& preedit, const std::string& commit,
                          int cursor = -1);
// Whether Qt runs the input method for the view with the keyboard focus in `window`: its
// widget takes input-method events and answers that it does.
bool InputMethodEnabled(Window& window);
// Where the view with the keyboard focus in `window` tells the input method its caret is
// (window content coordinates, origin bottom left); none without a focused view.
std::optional<Rect> InputMethodCaretRect(Window& window);

// What the window's content shows now, drawn afresh.
Image CaptureWindow(const Window& window);

// The items of the pop-up menu shown now (Menu::PopUpAtLocation), one line each: "-" for a
// separator, else the title, after "[x] " when checked and "(disabled) " when disabled, and
// the items of a submenu indented by two spaces under it. Empty when no pop-up menu shows.
std::vector<std::string> PopUpMenuItems();

// Chooses an item of the pop-up menu shown now with the keyboard, as a person would: the
// titles lead through submenus to the item. False when no pop-up shows or a title names no
// enabled item.
bool ChoosePopUpMenuItem(const std::vector<std::string>& titles);

// Closes the pop-up menu shown now with Escape; false when none shows.
bool DismissPopUpMenu();

// An alert on screen, waiting in Alert::RunModal for a button.
struct ShownAlert {
  std::string message_text;
  std::string informative_text;
  std::vector<std::string> button_titles;
};

// The alert on screen now; nothing when none is.
std::optional<ShownAlert> CurrentAlert();

// Presses the button titled `title` of the alert on screen, as a click does; false when no
// alert or no such button is there.
bool PressAlertButton(const std::string& title);

// Where the pop-up menu shown now lies (screen coordinates); empty when none shows.
Rect PopUpMenuFrame();
// What the pop-up menu shown now draws, afresh; empty when none shows.
Image CapturePopUpMenu();

// The titles of the window's visible buttons, left to right (top to bottom where they line
// up).
std::vector<std::string> ButtonTitles(const Window& window);
// Clicks the middle of the window's visible button titled `title`; false when there is none.
bool ClickButton(Window& window, const std::string& title);

}  // namespace testing
}  // namespace platform

#endif  // PLATFORM_TEST_INPUT_H_
