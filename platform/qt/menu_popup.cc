// Menu::PopUpAtLocation and PopUpAtScreenPoint: the menu as a Qt pop-up.
#include "platform/qt/menu_popup.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPalette>
#include <QPointer>

#include "platform/menu.h"
#include "platform/qt/conversions.h"
#include "platform/qt/native_view.h"
#include "platform/qt/qt_application.h"
#include "platform/view.h"

namespace platform {

namespace qt {

namespace {

QPointer<QMenu>& Shown() {
  static QPointer<QMenu>* shown = new QPointer<QMenu>();
  return *shown;
}

// A title shown as it is: "&" is no mnemonic.
QString Literal(const std::string& title) {
  return ToQString(title).replace('&', "&&");
}

// The key equivalent of `item` as Qt writes it, the platform's modifier roles named by
// their keys on Linux.
QKeySequence ShortcutOf(const MenuItem& item) {
  const uint64_t mask = item.KeyEquivalentModifierMask();
  QString text;
  if (mask & kEventModifierFlagControl)
    text += "Meta+";
  if (mask & kEventModifierFlagCommand)
    text += "Ctrl+";
  if (mask & kEventModifierFlagOption)
    text += "Alt+";
  if (mask & kEventModifierFlagShift)
    text += "Shift+";
  return QKeySequence::fromString(text + ToQString(item.KeyEquivalent()).toUpper(),
                                  QKeySequence::PortableText);
}

void ApplyColors(QMenu& qmenu, const MenuColors& colors) {
  QPalette palette = qmenu.palette();
  const auto set = [&palette](const std::optional<Color>& color,
                              std::initializer_list<QPalette::ColorRole> roles) {
    for (QPalette::ColorRole role : roles) {
      if (color)
        palette.setColor(role, ToQColor(*color));
    }
  };
  set(colors.text, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText});
  set(colors.highlighted_text, {QPalette::HighlightedText});
  set(colors.background, {QPalette::Window, QPalette::Base, QPalette::Button});
  set(colors.highlighted_background, {QPalette::Highlight});
  qmenu.setPalette(palette);
}

void Fill(QMenu& qmenu, const Menu& menu) {
  ApplyColors(qmenu, menu.Colors());
  for (const std::shared_ptr<MenuItem>& item : menu.Items()) {
    if (item->IsSeparatorItem()) {
      qmenu.addSeparator();
      continue;
    }
    if (Menu* submenu = item->Submenu()) {
      QMenu* qsubmenu = qmenu.addMenu(Literal(item->Title()));
      qsubmenu->setEnabled(item->IsEnabled());
      Fill(*qsubmenu, *submenu);
      continue;
    }
    QAction* action = qmenu.addAction(Literal(item->Title()));
    action->setEnabled(item->IsEnabled());
    if (!item->KeyEquivalent().empty()) {
      // Shown only: the window's own accelerators act on the keys.
      action->setShortcut(ShortcutOf(*item));
      action->setShortcutContext(Qt::WidgetShortcut);
    }
    if (item->State() == kControlStateValueOn) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    QObject::connect(action, &QAction::triggered, [item] { item->PerformAction(); });
  }
}

}  // namespace

QMenu* ShownPopUpMenu() {
  return Shown().data();
}

}  // namespace qt

namespace qt {
namespace {

// The Qt pop-up of `menu`, closing any other first; `on_close` runs once it has closed.
QMenu* MakePopUp(const Menu& menu, Closure on_close) {
  if (QMenu* shown = Shown().data())
    shown->close();
  auto* qmenu = new QMenu();
  Fill(*qmenu, menu);
  // Queued: after the chosen item's action, which Qt runs once the menu has hidden.
  QObject::connect(qmenu, &QMenu::aboutToHide, qApp, std::move(on_close), Qt::QueuedConnection);
  QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, &QObject::deleteLater);
  Shown() = qmenu;
  return qmenu;
}

}  // namespace
}  // namespace qt

void Menu::PopUpAtLocation(View& view, const Point& location, Closure on_close) {
  qt::RequireMainThread("Menu::PopUpAtLocation");
  QMenu* qmenu = qt::MakePopUp(*this, std::move(on_close));
  QWidget* widget = view.native().widget();
  const QPoint in_view(static_cast<int>(location.x),
                       static_cast<int>(view.Frame().height - location.y));
  qmenu->popup(widget->mapToGlobal(in_view));
}

void Menu::PopUpAtScreenPoint(const Point& location, MenuAnchor anchor, Closure on_close) {
  qt::RequireMainThread("Menu::PopUpAtScreenPoint");
  QMenu* qmenu = qt::MakePopUp(*this, std::move(on_close));
  QPoint at = qt::ToQtScreenRect({location.x, location.y, 0, 0}).topLeft();
  const QSize size = qmenu->sizeHint();
  if (anchor == MenuAnchor::kTopRight)
    at.rx() -= size.width();
  if (anchor == MenuAnchor::kBottomCenter)
    at -= QPoint(size.width() / 2, size.height());
  qmenu->popup(at);
}

}  // namespace platform
