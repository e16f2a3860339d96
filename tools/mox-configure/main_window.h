#ifndef TOOLS_MOX_CONFIGURE_MAIN_WINDOW_H_
#define TOOLS_MOX_CONFIGURE_MAIN_WINDOW_H_

class AppDelegate;

// The main nib, built in code: the assistant's window with its fields, check boxes and
// buttons wired to `delegate`'s actions, shown, and handed to `delegate` as its outlets.
void LoadMainWindow(AppDelegate* delegate);

#endif  // TOOLS_MOX_CONFIGURE_MAIN_WINDOW_H_
