/*
 * Backs CefListValue with a vector of value nodes. ValueContainer turns each typed read into a
 * Find and each typed write into a Put, so this class adds just those two and the operations on
 * the list as a whole.
 */
#ifndef CEF_LIBCEF_VALUES_LIST_VALUE_IMPL_H_
#define CEF_LIBCEF_VALUES_LIST_VALUE_IMPL_H_

#include <vector>

#include "include/cef_values.h"
#include "libcef/values/value_container.h"

namespace cef_internal {

class ListValueImpl : public ValueContainer<CefListValue, size_t> {
 public:
  ListValueImpl() = default;

  // CefListValue methods:
  bool IsValid() override { return true; }
  bool IsEqual(CefRefPtr<CefListValue> that) override;
  CefRefPtr<CefListValue> Copy() override;
  bool SetSize(size_t size) override;
  size_t GetSize() override { return entries_.size(); }
  bool Clear() override;
  bool Remove(size_t index) override;

 protected:
  // ValueContainer methods:
  const ValueNode* Find(size_t index) override;
  // Takes the node by value, so that the container's Store can move a string or child in.
  bool Put(size_t index, ValueNode node) override;

 private:
  std::vector<ValueNode> entries_;

  IMPLEMENT_REFCOUNTING(ListValueImpl);
};

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VALUES_LIST_VALUE_IMPL_H_
