/*
 * Compares, copies and replaces the one node of a value, leaving the rules for each type to the
 * node functions.
 */
#include "libcef/values/value_impl.h"

namespace cef_internal {

bool ValueImpl::IsEqual(CefRefPtr<CefValue> that) {
  const std::optional<ValueNode> other = NodeFromValue(that);
  return other && NodesEqual(node_, *other);
}

CefRefPtr<CefValue> ValueImpl::Copy() {
  return new ValueImpl(CopyNode(node_, false));
}

// An absent node comes from a null pointer; the old content then stays and the setter returns
// false.
bool ValueImpl::Store(std::optional<ValueNode> node) {
  if (!node)
    return false;
  node_ = std::move(*node);
  return true;
}

}  // namespace cef_internal
