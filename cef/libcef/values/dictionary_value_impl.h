/*
 * Declares a dictionary whose entries live in one sorted map. The public methods here deal with
 * keys or the whole dictionary, while single nodes are read and stored through the protected Find
 * and Put. It takes no lock.
 */
#ifndef CEF_LIBCEF_VALUES_DICTIONARY_VALUE_IMPL_H_
#define CEF_LIBCEF_VALUES_DICTIONARY_VALUE_IMPL_H_

#include <map>

#include "include/cef_values.h"
#include "libcef/values/value_container.h"

namespace cef_internal {

class DictionaryValueImpl : public ValueContainer<CefDictionaryValue, const CefString&> {
 public:
  DictionaryValueImpl() = default;

  // CefDictionaryValue methods:
  bool IsValid() override { return true; }
  bool IsEqual(CefRefPtr<CefDictionaryValue> that) override;
  CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) override;
  size_t GetSize() override { return entries_.size(); }
  bool Clear() override;
  bool HasKey(const CefString& key) override { return entries_.count(key) > 0; }
  bool GetKeys(KeyList& keys) override;
  bool Remove(const CefString& key) override { return entries_.erase(key) > 0; }

 protected:
  // ValueContainer methods:
  const ValueNode* Find(const CefString& key) override;
  bool Put(const CefString& key, ValueNode node) override;

 private:
  // Map nodes do not move, so a pointer from Find survives changes to other keys but not the
  // removal of its own.
  std::map<CefString, ValueNode> entries_;

  IMPLEMENT_REFCOUNTING(DictionaryValueImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VALUES_DICTIONARY_VALUE_IMPL_H_
