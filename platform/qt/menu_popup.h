#ifndef PLATFORM_QT_MENU_POPUP_H_
#define PLATFORM_QT_MENU_POPUP_H_

class QMenu;

namespace platform::qt {

// The pop-up menu Menu::PopUpAtLocation shows now, or null.
QMenu* ShownPopUpMenu();

}  // namespace platform::qt

#endif  // PLATFORM_QT_MENU_POPUP_H_
