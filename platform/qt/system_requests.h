#ifndef PLATFORM_QT_SYSTEM_REQUESTS_H_
#define PLATFORM_QT_SYSTEM_REQUESTS_H_

namespace platform::qt {

// SIGTERM becomes Application::Terminate on the main loop while the handler is installed;
// the shared application object installs it for its life.
void InstallTerminationSignalHandler();
void RemoveTerminationSignalHandler();

// Main thread, with the Qt application: routes the system's requests (termination signals,
// assistive technology starting and stopping) to the shared application object.
void ConnectSystemRequests();
void DisconnectSystemRequests();

}  // namespace platform::qt

#endif  // PLATFORM_QT_SYSTEM_REQUESTS_H_
