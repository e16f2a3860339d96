#ifndef CEF_LIBCEF_VALUES_VALUE_CONTAINER_H_
#define CEF_LIBCEF_VALUES_VALUE_CONTAINER_H_

#include <optional>
#include <utility>

#include "libcef/values/value_impl.h"
#include "libcef/values/value_node.h"

namespace cef_internal {

// The typed getters and setters that CefDictionaryValue (by key) and CefListValue (by index)
// share, over the two lookups the container provides.
template <class Interface, typename Key>
class ValueContainer : public Interface {
 public:
  // Interface methods:
  cef_value_type_t GetType(Key key) override { return NodeType(Find(key)); }
  CefRefPtr<CefValue> GetValue(Key key) override {
    const ValueNode* node = Find(key);
    return node ? new ValueImpl(*node) : nullptr;
  }
  bool GetBool(Key key) override { return NodeBool(Find(key)); }
  int GetInt(Key key) override { return NodeInt(Find(key)); }
  double GetDouble(Key key) override { return NodeDouble(Find(key)); }
  CefString GetString(Key key) override { return NodeString(Find(key)); }
  // The string at `key` where it is stored, not copied; null when the entry is no string.
  const CefString* FindString(Key key) {
    const ValueNode* node = Find(key);
    return node ? std::get_if<CefString>(node) : nullptr;
  }
  CefRefPtr<CefBinaryValue> GetBinary(Key key) override { return NodeBinary(Find(key)); }
  CefRefPtr<CefDictionaryValue> GetDictionary(Key key) override {
    return NodeDictionary(Find(key));
  }
  CefRefPtr<CefListValue> GetList(Key key) override { return NodeList(Find(key)); }
  bool SetValue(Key key, CefRefPtr<CefValue> value) override {
    return Store(key, NodeFromValue(value));
  }
  bool SetNull(Key key) override { return Store(key, ValueNode()); }
  bool SetBool(Key key, bool value) override { return Store(key, value); }
  bool SetInt(Key key, int value) override { return Store(key, value); }
  bool SetDouble(Key key, double value) override { return Store(key, value); }
  bool SetString(Key key, const CefString& value) override { return Store(key, value); }
  // Takes `value` over instead of copying it.
  bool SetString(Key key, CefString&& value) { return Store(key, std::move(value)); }
  bool SetBinary(Key key, CefRefPtr<CefBinaryValue> value) override {
    return Store(key, NodeFromBinary(value));
  }
  bool SetDictionary(Key key, CefRefPtr<CefDictionaryValue> value) override {
    return Store(key, NodeFromDictionary(value));
  }
  bool SetList(Key key, CefRefPtr<CefListValue> value) override {
    return Store(key, NodeFromList(value));
  }

 protected:
  // The entry at `key`; null when there is none.
  virtual const ValueNode* Find(Key key) = 0;
  // Puts `node` at `key`; false when the key cannot hold an entry.
  virtual bool Put(Key key, ValueNode node) = 0;

 private:
  bool Store(Key key, std::optional<ValueNode> node) { return node && Put(key, std::move(*node)); }
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VALUES_VALUE_CONTAINER_H_
