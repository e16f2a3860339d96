// Menu::PopUpAtLocation: the menu as a Qt pop-up at a point of a view.
#include "platform/qt/menu_popup.h"

#include <QApplication>
#include <QMenu>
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

void Fill(QMenu& qmenu, const Menu& menu) {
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

void Menu::PopUpAtLocation(View& view, const Point& location, Closure on_close) {
  qt::RequireMainThread("Menu::PopUpAtLocation");
  if (QMenu* shown = qt::Shown().data())
    shown->close();
  auto* qmenu = new QMenu();
  qt::Fill(*qmenu, *this);
  // Queued: after the chosen item's action, which Qt runs once the menu has hidden.
  QObject::connect(qmenu, &QMenu::aboutToHide, qApp, std::move(on_close), Qt::QueuedConnection);
  QObject::connect(qmenu, &QMenu::aboutToHide, qmenu, &QObject::deleteLater);
  qt::Shown() = qmenu;
  QWidget* widget = view.native().widget();
  const QPoint in_view(static_cast<int>(location.x),
                       static_cast<int>(view.Frame().height - location.y));
  qmenu->popup(widget->mapToGlobal(in_view));
}

}  // namespace platform
