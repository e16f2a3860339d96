/*
 * Holds one CefValue as a ValueNode. The getters pass the node's address to the Node functions,
 * which give an empty result when the type does not fit; the setters all end in Store, which
 * replaces the node together with its type. Dictionaries and lists are copied on the way in but
 * handed out as the stored objects.
 */
#ifndef CEF_LIBCEF_VALUES_VALUE_IMPL_H_
#define CEF_LIBCEF_VALUES_VALUE_IMPL_H_

#include "include/cef_values.h"
#include "libcef/values/value_node.h"

namespace cef_internal {

class ValueImpl : public CefValue {
 public:
  // Without an argument the node is a monostate, so a new value is VTYPE_NULL and not
  // VTYPE_INVALID. A given node is kept as it is: a dictionary or list in it stays shared with its
  // other holders.
  explicit ValueImpl(ValueNode node = ValueNode()) : node_(std::move(node)) {}

  const ValueNode& node() const { return node_; }

  // CefValue methods:
  bool IsValid() override { return true; }
  bool IsEqual(CefRefPtr<CefValue> that) override;
  CefRefPtr<CefValue> Copy() override;
  cef_value_type_t GetType() override { return NodeType(&node_); }
  bool GetBool() override { return NodeBool(&node_); }
  int GetInt() override { return NodeInt(&node_); }
  double GetDouble() override { return NodeDouble(&node_); }
  CefString GetString() override { return NodeString(&node_); }
  CefRefPtr<CefBinaryValue> GetBinary() override { return NodeBinary(&node_); }
  // The caller gets the stored dictionary itself, so edits made through it change this value.
  CefRefPtr<CefDictionaryValue> GetDictionary() override { return NodeDictionary(&node_); }
  CefRefPtr<CefListValue> GetList() override { return NodeList(&node_); }
  bool SetNull() override { return Store(ValueNode()); }
  bool SetBool(bool value) override { return Store(value); }
  bool SetInt(int value) override { return Store(value); }
  bool SetDouble(double value) override { return Store(value); }
  bool SetString(const CefString& value) override { return Store(value); }
  bool SetBinary(CefRefPtr<CefBinaryValue> value) override { return Store(NodeFromBinary(value)); }
  bool SetDictionary(CefRefPtr<CefDictionaryValue> value) override {
    return Store(NodeFromDictionary(value));
  }
  bool SetList(CefRefPtr<CefListValue> value) override { return Store(NodeFromList(value)); }

 private:
  bool Store(std::optional<ValueNode> node);

  ValueNode node_;

  IMPLEMENT_REFCOUNTING(ValueImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VALUES_VALUE_IMPL_H_
