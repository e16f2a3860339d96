/*
 * Feeds made-up input to windows and reads back what they show, for tests. Key, mouse, wheel and
 * drag events are built in Qt's terms and handed by Deliver to the widget's QWindow, so they take
 * Qt's usual way to the widgets; input method events go straight to the focus widget, and touches
 * go through QtTest. Points come in with y growing upwards from the window's bottom, and QtPoint
 * flips them. The menu and alert functions look up the popup or modal message box showing at the
 * time of the call, and give false or an empty result when there is none.
 */
#include "platform/test_input.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest/qtesttouch.h>

#include "platform/qt/conversions.h"
#include "platform/qt/dragging.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/menu_popup.h"
#include "platform/qt/native_window.h"
#include "platform/window.h"

namespace platform::testing {

namespace {

constexpr char kCapsLockPrefix[] = "CapsLock+";

// Hands `event` to the window as the window system would: spontaneous, to its QWindow.
void Deliver(const Window& window, QEvent& event) {
  QWidget* widget = window.native().widget();
  widget->winId();  // makes the QWindow
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::instance()->notify(widget->windowHandle(), &event);
}

// The US layout's character of Shift with the digit keys.
QChar ShiftedDigit(int key) {
  // Indexed by digit: 0 gives ')' and 1 gives '!'. The key must lie between Key_0 and Key_9.
  static const char kShifted[] = ")!@#$%^&*(";
  return QChar(kShifted[key - Qt::Key_0]);
}

// The text X11 gives the key: letters in Shift's case (control characters with Control),
// digits, and the keys with fixed characters.
QString TextFor(int key, Qt::KeyboardModifiers modifiers, bool caps_lock) {
  const bool shift = modifiers & Qt::ShiftModifier;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Control is tested before the case of the letter: A gives 0x01 and Z gives 0x1A, with or
    // without Shift.
    if (modifiers & Qt::ControlModifier)
      return QString(QChar(key - Qt::Key_A + 1));
    // Shift and Caps Lock cancel each other: for Key_A either one alone gives "A", while both or
    // neither give "a".
    return QString(QChar(shift != caps_lock ? key : key - Qt::Key_A + 'a'));
  }
  // Qt's key codes in this range equal the ASCII characters, so Key_1 (0x31) gives "1" directly.
  if (key > Qt::Key_Space && key < Qt::Key_A)
    return QString(QChar(key));  // digits and the punctuation Shift makes of them
  switch (key) {
    case Qt::Key_Space:
      return " ";
    case Qt::Key_Return:
      return "\r";
    case Qt::Key_Tab:
      return "\t";
    case Qt::Key_Backspace:
      return "\b";
    case Qt::Key_Escape:
      return "\x1b";
    default:
      return {};
  }
}

// The Qt modifiers of platform modifier flags, in the roles of the mac keys.
Qt::KeyboardModifiers QtModifiers(uint64_t flags) {
  // Command becomes Qt's Control, and Control becomes Meta, so Command with Shift arrives as
  // Ctrl+Shift. Flags not tested here are dropped.
  Qt::KeyboardModifiers modifiers;
  if (flags & kEventModifierFlagShift)
    modifiers |= Qt::ShiftModifier;
  if (flags & kEventModifierFlagCommand)
    modifiers |= Qt::ControlModifier;
  if (flags & kEventModifierFlagControl)
    modifiers |= Qt::MetaModifier;
  if (flags & kEventModifierFlagOption)
    modifiers |= Qt::AltModifier;
  return modifiers;
}

Qt::MouseButton ButtonFor(int number) {
  switch (number) {
    case -1:
      return Qt::NoButton;
    case 0:
      return Qt::LeftButton;
    case 1:
      return Qt::RightButton;
    case 2:
      return Qt::MiddleButton;
    default:
      // Further buttons follow Qt's bit order: number 3 gives 1 << 3 = 8, which is Qt's back
      // button.
      return static_cast<Qt::MouseButton>(Qt::LeftButton << number);
  }
}

Qt::ScrollPhase QtScrollPhase(unsigned phase) {
  switch (phase) {
    case kEventPhaseBegan:
      return Qt::ScrollBegin;
    case kEventPhaseChanged:
      return Qt::ScrollUpdate;
    case kEventPhaseEnded:
      return Qt::ScrollEnd;
    // Any other phase, none included, is sent as an ordinary mouse wheel would report it, without
    // a phase.
    default:
      return Qt::NoScrollPhase;
  }
}

QMessageBox* ShownMessageBox() {
  // Null both when no modal widget is active and when the active one is not a message box.
  return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

QPointF QtPoint(const Window& window, const Point& location) {
  // Qt counts y downwards from the top: in a widget 200 high, y = 50 becomes 150.
  return QPointF(location.x, window.native().widget()->height() - location.y);
}

// Qt's names of the modifier keys pressed alone, each with its own modifier held.
bool ParseModifierKey(const QString& text, int& key, Qt::KeyboardModifiers& modifiers) {
  static const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifier modifier;
  } kModifierKeys[] = {{"Ctrl", Qt::Key_Control, Qt::ControlModifier},
                       {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
                       {"Alt", Qt::Key_Alt, Qt::AltModifier},
                       {"Meta", Qt::Key_Meta, Qt::MetaModifier}};
  for (const auto& modifier_key : kModifierKeys) {
    // Only a bare name matches; "Ctrl+C" falls through the loop and leaves key and modifiers as
    // they were.
    if (text == modifier_key.name) {
      key = modifier_key.key;
      modifiers = modifier_key.modifier;
      return true;
    }
  }
  return false;
}

// The key and modifiers of `text` as X11 reports them: Shift with a digit gives the key of
// the character it makes.
bool ParseKeys(const QString& text, int& key, Qt::KeyboardModifiers& modifiers) {
  if (ParseModifierKey(text, key, modifiers))
    return true;
  const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
  // Exactly one key combination is accepted: empty text and a sequence such as "Ctrl+K, Ctrl+C"
  // are both refused.
  if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
    return false;
  key = sequence[0].key();
  modifiers = sequence[0].keyboardModifiers();
  // "Shift+1" parses as Key_1 with Shift; the key becomes '!' (0x21), which is also Qt's code for
  // that key, and Shift stays in the modifiers.
  if ((modifiers & Qt::ShiftModifier) && key >= Qt::Key_0 && key <= Qt::Key_9)
    key = ShiftedDigit(key).unicode();
  return true;
}

}  // namespace

bool SendInputMethodEvent(Window& window, const std::string& preedit, const std::string& commit,
                          int cursor) {
  QWidget* focused = window.native().widget()->focusWidget();
  if (!focused)
    return false;
  const QString text = qt::ToQString(preedit);
  QTextCharFormat underlined;
  underlined.setUnderlineStyle(QTextCharFormat::SingleUnderline);
  QList<QInputMethodEvent::Attribute> attributes;
  // An empty composition has nothing to underline, so a commit on its own carries just the cursor
  // attribute.
  if (!text.isEmpty())
    attributes.append({QInputMethodEvent::TextFormat, 0, int(text.size()), underlined});
  // A negative cursor stands for the end of the composition: "abc" with -1 puts it at 3. The last
  // value is the attribute's length, and Qt hides the cursor when that is 0.
  attributes.append({QInputMethodEvent::Cursor, cursor < 0 ? int(text.size()) : cursor, 1});
  QInputMethodEvent event(text, attributes);
  if (!commit.empty())
    event.setCommitString(qt::ToQString(commit));
  QApplication::sendEvent(focused, &event);
  return true;
}

bool InputMethodEnabled(Window& window) {
  QWidget* focused = window.native().widget()->focusWidget();
  // The second test asks the application's focus object, which is this widget only while its
  // window has the focus. Both the widget's attribute and that answer must say yes.
  return focused && focused->testAttribute(Qt::WA_InputMethodEnabled) &&
         QGuiApplication::inputMethod()->queryFocusObject(Qt::ImEnabled, QVariant()).toBool();
}

std::optional<Rect> InputMethodCaretRect(Window& window) {
  QWidget* content = window.native().widget();
  QWidget* focused = content->focusWidget();
  if (!focused)
    return std::nullopt;
  // The widget answers in its own coordinates. The rectangle has to be moved into the content
  // widget before the content's height can be used to turn it into platform coordinates.
  const QRect in_widget = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const QRect in_content(focused->mapTo(content, in_widget.topLeft()), in_widget.size());
  return qt::FromQtChildRect(in_content, content->height());
}

// `keys` is Qt's portable shortcut text, optionally led by the Caps Lock prefix.
// "CapsLock+Shift+A" is parsed as Shift+A, sets the lock bit in the native state and gives the
// text "a". Text that does not parse sends nothing and returns false.
bool SendKey(Window& window, const std::string& keys, KeyAction action, bool auto_repeat) {
  QString text = qt::ToQString(keys);
  const bool caps_lock = text.startsWith(kCapsLockPrefix);
  // sizeof counts the terminating null, which is not part of the prefix, hence one less.
  if (caps_lock)
    text.remove(0, int(sizeof(kCapsLockPrefix)) - 1);
  int key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers;
  if (!ParseKeys(text, key, modifiers))
    return false;
  const QString key_text = TextFor(key, modifiers, caps_lock);
  const quint32 x11_state = caps_lock ? qt::kX11LockMask : 0;
  // X11 reports the modifiers held before the event: a modifier key pressed alone comes
  // without its own modifier and is released with it (Qt's key event turns both round).
  const bool modifier_alone = qt::IsModifierKey(key) && modifiers != Qt::NoModifier;
  // An action that is neither kPress nor kRelease sends both events, the press first.
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    if ((type == QEvent::KeyPress && action == KeyAction::kRelease) ||
        (type == QEvent::KeyRelease && action == KeyAction::kPress))
      continue;
    // For "Shift" alone the press carries no modifier and the release carries Shift; for "Shift+A"
    // both carry it.
    const Qt::KeyboardModifiers state =
        modifier_alone && type == QEvent::KeyPress ? Qt::NoModifier : modifiers;
    // Qt has no modifier for Caps Lock, so it travels in the native modifiers; the two zeros
    // before it are the native scan code and virtual key.
    QKeyEvent event(type, key, state, 0, 0, x11_state, key_text, auto_repeat);
    Deliver(window, event);
  }
  return true;
}

void SendMouse(Window& window, MouseAction action, const Point& location, int button,
               uint64_t modifier_flags) {
  const QPointF local = QtPoint(window, location);
  const QPointF global = window.native().widget()->mapToGlobal(local);
  const Qt::MouseButton changed = ButtonFor(button);
  QEvent::Type type = QEvent::MouseMove;
  // Qt wants the buttons that are down after the event, so a press counts its own button and a
  // release leaves none. A move keeps the given button as held, which makes it a drag, while the
  // button that changed is NoButton; button -1 gives a plain move.
  Qt::MouseButtons held = changed;
  switch (action) {
    case MouseAction::kPress:
      type = QEvent::MouseButtonPress;
      break;
    case MouseAction::kDoubleClick:
      type = QEvent::MouseButtonDblClick;
      break;
    case MouseAction::kRelease:
      type = QEvent::MouseButtonRelease;
      held = Qt::NoButton;
      break;
    case MouseAction::kMove:
      break;
  }
  QMouseEvent event(type, local, local, global, action == MouseAction::kMove ? Qt::NoButton : changed,
                    held, QtModifiers(modifier_flags));
  Deliver(window, event);
}

void SendScrollWheel(Window& window, const Point& location, double lines_x, double lines_y,
                     unsigned phase) {
  const QPointF local = QtPoint(window, location);
  const QPointF global = window.native().widget()->mapToGlobal(local);
  const QPoint angle(static_cast<int>(lines_x * 120), static_cast<int>(lines_y * 120));
  QWheelEvent event(local, global, QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                    QtScrollPhase(phase), false);
  Deliver(window, event);
}

void SendTouch(Window& window, TouchAction action, int id, const Point& location) {
  // The device is made at the first call and then kept, so the press, moves and release of one
  // `id` all come from the same touch screen.
  static QPointingDevice* touch_screen =
      QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
  QWidget* widget = window.native().widget();
  widget->winId();  // makes the QWindow
  QWindow* handle = widget->windowHandle();
  const QPoint at = QtPoint(window, location).toPoint();
  // The sequence sends its touches when it is destroyed, which is at the end of this function;
  // nothing has reached the window before then.
  QTest::QTouchEventSequence touches = QTest::touchEvent(handle, touch_screen);
  if (action == TouchAction::kPress)
    touches.press(id, at, handle);
  else if (action == TouchAction::kMove)
    touches.move(id, at, handle);
  else
    touches.release(id, at, handle);
}

// The result tells whether the window accepted the event. A leave has nothing to accept and gives
// false.
bool SendDrag(Window& window, DragAction action, const DraggingInfo& info) {
  if (action == DragAction::kLeave) {
    QDragLeaveEvent event;
    Deliver(window, event);
    return false;
  }
  // Qt's drag events hold a bare pointer to the data, so it must live until Deliver has returned.
  const std::unique_ptr<QMimeData> data = qt::ToMimeData(info);
  const QPointF local = QtPoint(window, info.location_in_window);
  const Qt::DropActions actions = qt::ToDropActions(info.source_operation_mask);
  if (action == DragAction::kDrop) {
    QDropEvent event(local, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    Deliver(window, event);
    return event.isAccepted();
  }
  if (action == DragAction::kEnter) {
    QDragEnterEvent event(local.toPoint(), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    Deliver(window, event);
    return event.isAccepted();
  }
  QDragMoveEvent event(local.toPoint(), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
  Deliver(window, event);
  return event.isAccepted();
}

Image CaptureWindow(const Window& window) {
  return qt::ToImage(window.native().widget()->grab().toImage());
}

namespace {

std::string TitleOf(const QAction& action) {
  // Qt writes a literal ampersand as two: "Cut && Paste" reads back as "Cut & Paste". A single
  // one, which marks a mnemonic, stays in the title.
  return qt::ToStdString(QString(action.text()).replace("&&", "&"));
}

// Adds a line for each action and goes into submenus whether or not they are open, two spaces
// deeper each time. A checked, disabled "Wrap" with the shortcut Ctrl+W gives "[x] (disabled)
// Wrap", a tab and "Ctrl+W".
void DescribeMenu(const QMenu& menu, const std::string& indent, std::vector<std::string>& lines) {
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      lines.push_back(indent + "-");
      continue;
    }
    const QString shortcut = action->shortcut().toString(QKeySequence::PortableText);
    lines.push_back(indent + (action->isChecked() ? "[x] " : "") +
                    (action->isEnabled() ? "" : "(disabled) ") + TitleOf(*action) +
                    (shortcut.isEmpty() ? "" : "\t" + qt::ToStdString(shortcut)));
    if (const QMenu* submenu = action->menu())
      DescribeMenu(*submenu, indent + "  ", lines);
  }
}

void PressKey(QMenu& menu, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&menu, &press);
}

}  // namespace

std::vector<std::string> PopUpMenuItems() {
  std::vector<std::string> lines;
  if (const QMenu* menu = qt::ShownPopUpMenu(); menu && menu->isVisible())
    DescribeMenu(*menu, "", lines);
  return lines;
}

// Walks down the menus by title, using the keyboard: {"File", "Save"} opens File with Right and
// then chooses Save with Return. A title that fails below the first level returns false without
// closing the submenus opened on the way.
bool ChoosePopUpMenuItem(const std::vector<std::string>& titles) {
  QMenu* menu = qt::ShownPopUpMenu();
  if (!menu || !menu->isVisible() || titles.empty())
    return false;
  for (size_t level = 0; level < titles.size(); ++level) {
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      // The search does not stop at a match, so among enabled items with equal titles the last one
      // is taken.
      if (!action->isSeparator() && action->isEnabled() && TitleOf(*action) == titles[level])
        chosen = action;
    }
    // Each title before the last must name an item with a submenu, and the last must name one
    // without; otherwise the path is too short or too long for this menu.
    if (!chosen || (level + 1 < titles.size()) != (chosen->menu() != nullptr))
      return false;
    // The menu applies a key to its active item, so this has to come before PressKey.
    menu->setActiveAction(chosen);
    if (level + 1 == titles.size()) {
      PressKey(*menu, Qt::Key_Return);
      return true;
    }
    PressKey(*menu, Qt::Key_Right);
    menu = chosen->menu();
  }
  return false;
}

Rect PopUpMenuFrame() {
  const QMenu* menu = qt::ShownPopUpMenu();
  return menu && menu->isVisible() ? qt::FromQtScreenRect(menu->geometry()) : Rect();
}

Image CapturePopUpMenu() {
  QMenu* menu = qt::ShownPopUpMenu();
  return menu && menu->isVisible() ? qt::ToImage(menu->grab().toImage()) : Image();
}

namespace {

// The window's visible buttons, left to right, then top to bottom.
std::vector<QAbstractButton*> ButtonsOf(const Window& window) {
  std::vector<QAbstractButton*> buttons;
  for (QAbstractButton* button :
       window.native().widget()->findChildren<QAbstractButton*>()) {
    if (button->isVisible())
      buttons.push_back(button);
  }
  QWidget* top = window.native().widget();
  std::sort(buttons.begin(), buttons.end(), [top](QAbstractButton* a, QAbstractButton* b) {
    // Buttons may have different parents, so their own positions cannot be compared; both are
    // mapped to the window's widget first. The y position only decides between buttons with equal
    // x.
    const QPoint pa = a->mapTo(top, QPoint());
    const QPoint pb = b->mapTo(top, QPoint());
    return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
  });
  return buttons;
}

}  // namespace

std::vector<std::string> ButtonTitles(const Window& window) {
  std::vector<std::string> titles;
  for (const QAbstractButton* button : ButtonsOf(window))
    titles.push_back(qt::ToStdString(button->text()));
  return titles;
}

bool ClickButton(Window& window, const std::string& title) {
  for (QAbstractButton* button : ButtonsOf(window)) {
    if (qt::ToStdString(button->text()) != title)
      continue;
    QWidget* top = window.native().widget();
    const QPoint middle = button->mapTo(top, button->rect().center());
    // SendMouse expects y from the bottom and flips it again: in a window 200 high, a middle at 30
    // from the top is passed as 170 and reaches Qt as 30.
    const Point location{double(middle.x()), double(top->height() - middle.y())};
    SendMouse(window, MouseAction::kPress, location);
    SendMouse(window, MouseAction::kRelease, location);
    // True means that the click was sent to the first button with this title, not that the button
    // reacted to it.
    return true;
  }
  return false;
}

bool DismissPopUpMenu() {
  QMenu* menu = qt::ShownPopUpMenu();
  if (!menu || !menu->isVisible())
    return false;
  PressKey(*menu, Qt::Key_Escape);
  return true;
}

std::optional<ShownAlert> CurrentAlert() {
  QMessageBox* box = ShownMessageBox();
  if (!box)
    return std::nullopt;
  ShownAlert alert{box->text().toStdString(), box->informativeText().toStdString(), {}};
  for (QAbstractButton* button : box->buttons())
    alert.button_titles.push_back(button->text().toStdString());
  return alert;
}

bool PressAlertButton(const std::string& title) {
  QMessageBox* box = ShownMessageBox();
  if (!box)
    return false;
  for (QAbstractButton* button : box->buttons()) {
    // Titles are compared as Qt holds them, with any mnemonic mark, which is also the form
    // CurrentAlert reports.
    if (button->text().toStdString() == title) {
      button->click();
      return true;
    }
  }
  return false;
}

}  // namespace platform::testing
