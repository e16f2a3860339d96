#ifndef CEF_INCLUDE_CEF_STRING_VISITOR_H_
#define CEF_INCLUDE_CEF_STRING_VISITOR_H_

#include "include/cef_base.h"

// Receives a text the framework reads asynchronously.
class CefStringVisitor : public virtual CefBaseRefCounted {
 public:
  // Called once, on the main thread.
  virtual void Visit(const CefString& string) = 0;
};

#endif  // CEF_INCLUDE_CEF_STRING_VISITOR_H_
