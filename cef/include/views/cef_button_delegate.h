#ifndef CEF_INCLUDE_VIEWS_CEF_BUTTON_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_BUTTON_DELEGATE_H_

#include "include/views/cef_view_delegate.h"

class CefButton;

// What a button tells the application. UI thread.
class CefButtonDelegate : public virtual CefViewDelegate {
 public:
  // The user pressed `button` (a click, or Space while it has the focus).
  virtual void OnButtonPressed(CefRefPtr<CefButton> button) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BUTTON_DELEGATE_H_
