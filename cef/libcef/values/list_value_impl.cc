/*
 * Keeps value nodes by index: reading past the end gives null, while writing there grows the list
 * up to kMaxSize.
 */
#include "libcef/values/list_value_impl.h"

#include <algorithm>

namespace cef_internal {

bool ListValueImpl::IsEqual(CefRefPtr<CefListValue> that) {
  if (!that)
    return false;
  // Every CefListValue is made by this framework.
  const auto& other = static_cast<ListValueImpl*>(that.get())->entries_;
  return std::equal(entries_.begin(), entries_.end(), other.begin(), other.end(), NodesEqual);
}

CefRefPtr<CefListValue> ListValueImpl::Copy() {
  CefRefPtr<ListValueImpl> copy = new ListValueImpl();
  for (const ValueNode& node : entries_)
    copy->entries_.push_back(CopyNode(node, false));
  return copy;
}

bool ListValueImpl::SetSize(size_t size) {
  if (size > kMaxSize)
    return false;
  entries_.resize(size);
  return true;
}

bool ListValueImpl::Clear() {
  entries_.clear();
  return true;
}

bool ListValueImpl::Remove(size_t index) {
  if (index >= entries_.size())
    return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

const ValueNode* ListValueImpl::Find(size_t index) {
  // Later changes to the list can move its entries, so use the pointer before the next one.
  return index < entries_.size() ? &entries_[index] : nullptr;
}

bool ListValueImpl::Put(size_t index, ValueNode node) {
  if (index >= kMaxSize)
    return false;
  // Storing at index 5 of a two-entry list makes it six long, with default nodes at 2 to 4.
  if (index >= entries_.size())
    entries_.resize(index + 1);
  entries_[index] = std::move(node);
  return true;
}

}  // namespace cef_internal
