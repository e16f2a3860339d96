#ifndef PLATFORM_QT_QT_APPLICATION_H_
#define PLATFORM_QT_QT_APPLICATION_H_

class QApplication;

namespace platform::qt {

// Main thread: the Qt application, made on first use on the platform that QT_QPA_PLATFORM
// names. Posted closures start running in its event loop from then on.
QApplication* EnsureQtApplication();

// Main thread: destroys the Qt application if one exists.
void DestroyQtApplication();

// Aborts with a message naming `what` when not called on the main thread.
void RequireMainThread(const char* what);

}  // namespace platform::qt

#endif  // PLATFORM_QT_QT_APPLICATION_H_
