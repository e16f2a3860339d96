/*
 * Keeps value nodes in a map sorted by key and walks it in that order to compare, copy and list
 * keys. Nested values are left to NodesEqual and CopyNode.
 */
#include "libcef/values/dictionary_value_impl.h"

#include <algorithm>

namespace cef_internal {

bool DictionaryValueImpl::IsEqual(CefRefPtr<CefDictionaryValue> that) {
  if (!that)
    return false;
  // Every CefDictionaryValue is made by this framework.
  const auto& other = static_cast<DictionaryValueImpl*>(that.get())->entries_;
  // Sorted maps line up pair by pair whatever the insertion order, and passing both ends makes
  // different sizes unequal.
  return std::equal(entries_.begin(), entries_.end(), other.begin(), other.end(),
                    [](const auto& a, const auto& b) {
                      return a.first == b.first && NodesEqual(a.second, b.second);
                    });
}

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::Copy(bool exclude_empty_children) {
  CefRefPtr<DictionaryValueImpl> copy = new DictionaryValueImpl();
  for (const auto& [key, node] : entries_) {
    // The flag is passed on to CopyNode, so it reaches nested containers too.
    if (!exclude_empty_children || !IsEmptyContainer(node))
      copy->entries_.emplace(key, CopyNode(node, exclude_empty_children));
  }
  return copy;
}

bool DictionaryValueImpl::Clear() {
  entries_.clear();
  return true;
}

bool DictionaryValueImpl::GetKeys(KeyList& keys) {
  keys.clear();
  for (const auto& entry : entries_)
    keys.push_back(entry.first);
  return true;
}

const ValueNode* DictionaryValueImpl::Find(const CefString& key) {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

bool DictionaryValueImpl::Put(const CefString& key, ValueNode node) {
  // Replaces the node of an existing key, where emplace would keep the old one.
  entries_.insert_or_assign(key, std::move(node));
  return true;
}

}  // namespace cef_internal
