#ifndef CEF_INCLUDE_VIEWS_CEF_TEXTFIELD_H_
#define CEF_INCLUDE_VIEWS_CEF_TEXTFIELD_H_

#include "include/views/cef_textfield_delegate.h"
#include "include/views/cef_view.h"

// A one-line text field the user types into. UI thread.
class CefTextfield : public CefView {
 public:
  // A new empty field; `delegate` may be null.
  static CefRefPtr<CefTextfield> CreateTextfield(CefRefPtr<CefTextfieldDelegate> delegate);

  virtual void SetText(const CefString& text) = 0;
  virtual CefString GetText() = 0;
  virtual void SetTextColor(cef_color_t color) = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_TEXTFIELD_H_
