#ifndef CEF_LIBCEF_VALUES_VALUE_NODE_H_
#define CEF_LIBCEF_VALUES_VALUE_NODE_H_

#include <optional>
#include <variant>

#include "include/cef_values.h"

namespace cef_internal {

// One stored value. The alternatives are in cef_value_type_t order from VTYPE_NULL on; a
// binary value is immutable and shared, a dictionary or list is owned by the node's container.
using ValueNode = std::variant<std::monostate,
                               bool,
                               int,
                               double,
                               CefString,
                               CefRefPtr<CefBinaryValue>,
                               CefRefPtr<CefDictionaryValue>,
                               CefRefPtr<CefListValue>>;

// The readings of a node; a null node (a missing entry) is VTYPE_INVALID and reads as empty.
cef_value_type_t NodeType(const ValueNode* node);
bool NodeBool(const ValueNode* node);
int NodeInt(const ValueNode* node);
// Integers read as doubles too.
double NodeDouble(const ValueNode* node);
CefString NodeString(const ValueNode* node);
CefRefPtr<CefBinaryValue> NodeBinary(const ValueNode* node);
CefRefPtr<CefDictionaryValue> NodeDictionary(const ValueNode* node);
CefRefPtr<CefListValue> NodeList(const ValueNode* node);

// A deep copy; the binary value stays shared.
ValueNode CopyNode(const ValueNode& node, bool exclude_empty_children);
bool NodesEqual(const ValueNode& a, const ValueNode& b);
// True for a list or dictionary without entries.
bool IsEmptyContainer(const ValueNode& node);

// Nodes that copy what a caller hands in; nothing for a null pointer.
std::optional<ValueNode> NodeFromValue(CefRefPtr<CefValue> value);
std::optional<ValueNode> NodeFromDictionary(CefRefPtr<CefDictionaryValue> value);
std::optional<ValueNode> NodeFromList(CefRefPtr<CefListValue> value);
std::optional<ValueNode> NodeFromBinary(CefRefPtr<CefBinaryValue> value);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_VALUES_VALUE_NODE_H_
