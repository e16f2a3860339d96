#ifndef CEF_INCLUDE_CEF_ACCESSIBILITY_HANDLER_H_
#define CEF_INCLUDE_CEF_ACCESSIBILITY_HANDLER_H_

#include "include/cef_base.h"

// The accessibility events of a windowless browser (CefRenderHandler::
// GetAccessibilityHandler). Main thread.
class CefAccessibilityHandler : public virtual CefBaseRefCounted {};

#endif  // CEF_INCLUDE_CEF_ACCESSIBILITY_HANDLER_H_
