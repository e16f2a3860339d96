/*
 * Implements reading, copying and comparing for the variant behind values, lists and dictionaries.
 * Reads take a pointer, so the result of a lookup can be passed on unchecked. The NodeFrom
 * functions guard the way in: they turn a null pointer into no node at all, which lets the copy
 * and compare functions dereference the children of such nodes.
 */
#include "libcef/values/value_node.h"

#include "libcef/values/value_impl.h"

namespace cef_internal {
namespace {

// A missing node and a node of another type both end in T(): false, 0, an empty string or a null
// pointer. Callers that must tell these cases apart ask NodeType.
template <typename T>
T Read(const ValueNode* node) {
  const T* value = node ? std::get_if<T>(node) : nullptr;
  return value ? *value : T();
}

}  // namespace

cef_value_type_t NodeType(const ValueNode* node) {
  // Relies on the variant's order matching the enum: an int is alternative 2, and VTYPE_NULL + 2
  // is VTYPE_INT. A new alternative in the middle would shift every type after it.
  return node ? static_cast<cef_value_type_t>(VTYPE_NULL + node->index()) : VTYPE_INVALID;
}

bool NodeBool(const ValueNode* node) {
  return Read<bool>(node);
}

int NodeInt(const ValueNode* node) {
  return Read<int>(node);
}

double NodeDouble(const ValueNode* node) {
  // The widening goes one way: a stored 3 reads as 3.0 here, while NodeInt gives 0 for a stored
  // 3.0.
  if (node && std::holds_alternative<int>(*node))
    return std::get<int>(*node);
  return Read<double>(node);
}

CefString NodeString(const ValueNode* node) {
  return Read<CefString>(node);
}

CefRefPtr<CefBinaryValue> NodeBinary(const ValueNode* node) {
  return Read<CefRefPtr<CefBinaryValue>>(node);
}

CefRefPtr<CefDictionaryValue> NodeDictionary(const ValueNode* node) {
  return Read<CefRefPtr<CefDictionaryValue>>(node);
}

CefRefPtr<CefListValue> NodeList(const ValueNode* node) {
  return Read<CefRefPtr<CefListValue>>(node);
}

ValueNode CopyNode(const ValueNode& node, bool exclude_empty_children) {
  if (const auto* dictionary = std::get_if<CefRefPtr<CefDictionaryValue>>(&node))
    return (*dictionary)->Copy(exclude_empty_children);
  if (const auto* list = std::get_if<CefRefPtr<CefListValue>>(&node))
    return (*list)->Copy();
  return node;
}

bool NodesEqual(const ValueNode& a, const ValueNode& b) {
  // Types must match exactly, so the integer 1 and the double 1.0 are unequal. The check also
  // keeps the std::get calls below from throwing.
  if (a.index() != b.index())
    return false;
  if (const auto* binary = std::get_if<CefRefPtr<CefBinaryValue>>(&a))
    return (*binary)->IsEqual(std::get<CefRefPtr<CefBinaryValue>>(b));
  if (const auto* dictionary = std::get_if<CefRefPtr<CefDictionaryValue>>(&a))
    return (*dictionary)->IsEqual(std::get<CefRefPtr<CefDictionaryValue>>(b));
  if (const auto* list = std::get_if<CefRefPtr<CefListValue>>(&a))
    return (*list)->IsEqual(std::get<CefRefPtr<CefListValue>>(b));
  // Only plain values get here; for the reference types above, == would compare pointers instead
  // of contents.
  return a == b;
}

bool IsEmptyContainer(const ValueNode& node) {
  if (const auto* dictionary = std::get_if<CefRefPtr<CefDictionaryValue>>(&node))
    return (*dictionary)->GetSize() == 0;
  if (const auto* list = std::get_if<CefRefPtr<CefListValue>>(&node))
    return (*list)->GetSize() == 0;
  return false;
}

std::optional<ValueNode> NodeFromValue(CefRefPtr<CefValue> value) {
  if (!value)
    return std::nullopt;
  // Every CefValue is made by this framework.
  return CopyNode(static_cast<ValueImpl*>(value.get())->node(), false);
}

std::optional<ValueNode> NodeFromDictionary(CefRefPtr<CefDictionaryValue> value) {
  if (!value)
    return std::nullopt;
  // Copied so that later changes to the caller's dictionary do not reach the stored one; false
  // keeps its empty children.
  return value->Copy(false);
}

std::optional<ValueNode> NodeFromList(CefRefPtr<CefListValue> value) {
  if (!value)
    return std::nullopt;
  return value->Copy();
}

std::optional<ValueNode> NodeFromBinary(CefRefPtr<CefBinaryValue> value) {
  if (!value)
    return std::nullopt;
  // Shared without a copy, as binary values are immutable.
  return value;
}

}  // namespace cef_internal
