#ifndef PLATFORM_QT_MODAL_HANDLER_H_
#define PLATFORM_QT_MODAL_HANDLER_H_

namespace platform::qt {

// The handler `Modal::SetModalHandlerForTesting` installed for every later modal run of a
// `Modal` (an Alert, OpenPanel, SavePanel or PrintOperation) in place of the toolkit's
// dialog; empty until one is. Main thread.
template <class Modal>
typename Modal::ModalHandler& InstalledModalHandler() {
  static auto* handler = new typename Modal::ModalHandler();
  return *handler;
}

}  // namespace platform::qt

#endif  // PLATFORM_QT_MODAL_HANDLER_H_
