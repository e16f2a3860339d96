#ifndef CEF_INCLUDE_VIEWS_CEF_TEXTFIELD_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_TEXTFIELD_DELEGATE_H_

#include "include/views/cef_view_delegate.h"

class CefTextfield;

// What a text field tells the application. UI thread.
class CefTextfieldDelegate : public virtual CefViewDelegate {
 public:
  // A key reached `textfield` (raw key downs and key ups); true keeps it from the field.
  virtual bool OnKeyEvent(CefRefPtr<CefTextfield> textfield, const CefKeyEvent& event) {
    return false;
  }
};

#endif  // CEF_INCLUDE_VIEWS_CEF_TEXTFIELD_DELEGATE_H_
