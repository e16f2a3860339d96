#ifndef MAC_VEKTESSARY_SOURCE_MAIN_MENU_H_
#define MAC_VEKTESSARY_SOURCE_MAIN_MENU_H_

class ClientApplication;

// The "MainMenu" nib, built in code: the application's main menu with Quit, and the
// self-update's download-progress window, which `application` keeps as its outlets.
void LoadMainMenu(ClientApplication* application);

#endif  // MAC_VEKTESSARY_SOURCE_MAIN_MENU_H_
