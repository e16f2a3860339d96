/*
 * Converts between the framework's values and JSON in two forms. The plain form is ordinary JSON
 * and loses some types: binary data becomes a base64 string. The typed form writes each value as a
 * pair of tag and content, such as ["i",5], so that reading it back restores the exact type. Both
 * walk nested lists and dictionaries by recursion; the typed writer appends to one string
 * throughout, and the typed reader fills containers in place, giving up at the first malformed
 * pair.
 */
#include "libcef/browser/value_json.h"

#include <json/writer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "libcef/devtools/json_reader.h"
#include "libcef/devtools/json_writer.h"
#include "libcef/network/base64.h"
#include "libcef/values/binary_value_impl.h"
#include "libcef/values/dictionary_value_impl.h"
#include "libcef/values/list_value_impl.h"
#include "libcef/values/value_impl.h"

namespace cef_internal {
namespace {

// Declared ahead because values and lists convert each other.
Json::Value PlainValue(CefRefPtr<CefValue> value);

Json::Value PlainList(CefRefPtr<CefListValue> list) {
  Json::Value json(Json::arrayValue);
  for (size_t i = 0; i < list->GetSize(); ++i)
    json.append(PlainValue(list->GetValue(i)));
  return json;
}

Json::Value PlainValue(CefRefPtr<CefValue> value) {
  switch (value->GetType()) {
    case VTYPE_BOOL:
      return value->GetBool();
    case VTYPE_INT:
      return value->GetInt();
    case VTYPE_DOUBLE:
      return value->GetDouble();
    case VTYPE_STRING:
      return value->GetString().ToString();
    case VTYPE_BINARY: {
      CefRefPtr<CefBinaryValue> binary = value->GetBinary();
      // Nothing marks the result as binary, so JsonToValue would read it back as a string.
      return Base64Encode(static_cast<const uint8_t*>(binary->GetRawData()), binary->GetSize());
    }
    case VTYPE_DICTIONARY:
      return DictionaryToJson(value->GetDictionary());
    case VTYPE_LIST:
      return PlainList(value->GetList());
    // Null and invalid values both become JSON null.
    default:
      return Json::Value();
  }
}

// Every list and dictionary is made by this framework; their strings are read where they are.
ListValueImpl& ImplOf(CefRefPtr<CefListValue> list) {
  // The reference holds no count of its own, so something else, such as the containing list or
  // dictionary, must keep the object alive while it is used.
  return *static_cast<ListValueImpl*>(list.get());
}
DictionaryValueImpl& ImplOf(CefRefPtr<CefDictionaryValue> dictionary) {
  return *static_cast<DictionaryValueImpl*>(dictionary.get());
}

void AppendTypedListOf(ListValueImpl& list, std::string* out);
void AppendTypedMembers(DictionaryValueImpl& dictionary, std::string* out);

// JSON has no numbers for NaN and the infinities, so they are written as strings under the same
// tag, and DoubleOf turns them back. 1.5 becomes ["d",1.5].
void AppendTypedDouble(double number, std::string* out) {
  if (std::isnan(number))
    out->append("[\"d\",\"NaN\"]");
  else if (std::isinf(number))
    out->append(number > 0 ? "[\"d\",\"Infinity\"]" : "[\"d\",\"-Infinity\"]");
  else
    out->append("[\"d\",").append(Json::valueToString(number)).push_back(']');
}

// The typed pair of the entry at `key` as AppendJson writes it, written from where the entry
// is stored: a string converted once, a list or dictionary not copied.
template <class Container, class Key>
void AppendTypedEntry(Container& container, Key key, std::string* out) {
  // Cases that return have written the whole pair; cases that break leave it open for the bracket
  // appended after the switch. A new case must follow one of the two ways.
  switch (container.GetType(key)) {
    case VTYPE_BOOL:
      out->append(container.GetBool(key) ? "[\"b\",true]" : "[\"b\",false]");
      return;
    case VTYPE_INT:
      out->append("[\"i\",").append(Json::valueToString(Json::LargestInt(container.GetInt(key))));
      break;
    case VTYPE_DOUBLE:
      AppendTypedDouble(container.GetDouble(key), out);
      return;
    case VTYPE_STRING:
      out->append("[\"s\",");
      cef_engine::devtools::AppendJsonString(container.FindString(key)->ToString(), true, out);
      break;
    case VTYPE_BINARY: {
      CefRefPtr<CefBinaryValue> binary = container.GetBinary(key);
      out->append("[\"x\",");
      cef_engine::devtools::AppendJsonString(
          Base64Encode(static_cast<const uint8_t*>(binary->GetRawData()), binary->GetSize()),
          true, out);
      break;
    }
    case VTYPE_DICTIONARY:
      out->append("[\"o\",");
      // Recursion writes the nested members straight into `out`: a dictionary with a = 1 gives
      // ["o",{"a":["i",1]}].
      AppendTypedMembers(ImplOf(container.GetDictionary(key)), out);
      break;
    case VTYPE_LIST:
      out->append("[\"l\",");
      AppendTypedListOf(ImplOf(container.GetList(key)), out);
      break;
    default:
      out->append("[\"n\",null]");
      return;
  }
  out->push_back(']');
}

// Writes only the array of pairs, without a tag: true and 5 give [["b",true],["i",5]]. A nested
// list gets its "l" tag from AppendTypedEntry.
void AppendTypedListOf(ListValueImpl& list, std::string* out) {
  out->push_back('[');
  for (size_t i = 0; i < list.GetSize(); ++i) {
    if (i > 0)
      out->push_back(',');
    AppendTypedEntry(list, i, out);
  }
  out->push_back(']');
}

// Members in the order of a Json::Value's: by the bytes of their UTF-8 names; of keys with the
// same UTF-8 name (unpaired surrogates), the last.
void AppendTypedMembers(DictionaryValueImpl& dictionary, std::string* out) {
  CefDictionaryValue::KeyList keys;
  dictionary.GetKeys(keys);
  // The pointers refer into `keys`, which must stay unchanged until the loop ends. The original
  // key is kept for the lookup, since two different keys can share one UTF-8 name.
  std::vector<std::pair<std::string, const CefString*>> members;
  members.reserve(keys.size());
  for (const CefString& key : keys)
    members.emplace_back(key.ToString(), &key);
  // Stable, so that equal names stay in the order of GetKeys and "the last" below is well defined.
  std::stable_sort(members.begin(), members.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  out->push_back('{');
  // The index cannot tell whether a comma is due, because the first entries may be skipped. With
  // names a, a, b, index 0 is skipped, index 1 is written without a comma and index 2 with one.
  bool first = true;
  for (size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].first == members[i].first)
      continue;
    if (!first)
      out->push_back(',');
    first = false;
    cef_engine::devtools::AppendJsonString(members[i].first, true, out);
    out->push_back(':');
    AppendTypedEntry(dictionary, *members[i].second, out);
  }
  out->push_back('}');
}

// Reads what AppendTypedDouble writes. Whole numbers are accepted too, so ["d",2] gives 2.0; any
// other string or type gives nullopt.
std::optional<double> DoubleOf(const Json::Value& json) {
  if (json.isNumeric())
    return json.asDouble();
  if (json == "NaN")
    return std::numeric_limits<double>::quiet_NaN();
  if (json == "Infinity")
    return std::numeric_limits<double>::infinity();
  if (json == "-Infinity")
    return -std::numeric_limits<double>::infinity();
  return std::nullopt;
}

// Tests for 64 bits first, so that asInt64 is called only on a number that fits it. A double with
// a whole value passes as well: 3.0 counts as an int, 2147483648 does not.
bool IsInt32(const Json::Value& json) {
  return json.isInt64() && json.asInt64() >= std::numeric_limits<int>::min() &&
         json.asInt64() <= std::numeric_limits<int>::max();
}

bool PutTypedList(const Json::Value& typed, ListValueImpl& list);
bool PutTypedMembers(const Json::Value& members, DictionaryValueImpl& dictionary);

// Stores the value a typed pair stands for at `key` of a list or dictionary; a list or
// dictionary is filled in place and a string taken over, never copied. False when the pair is
// malformed.
template <class Container, class Key>
bool PutTyped(const Json::Value& typed, Container& container, Key key) {
  // Exactly two elements with a string in front. Below, tag and content type must both match, so
  // ["i","5"] or an unknown tag falls through to false.
  if (!typed.isArray() || typed.size() != 2 || !typed[0].isString())
    return false;
  const std::string tag = typed[0].asString();
  const Json::Value& json = typed[1];
  if (tag == "n" && json.isNull())
    return container.SetNull(key);
  if (tag == "b" && json.isBool())
    return container.SetBool(key, json.asBool());
  if (tag == "i" && IsInt32(json))
    return container.SetInt(key, json.asInt());
  if (tag == "d" && DoubleOf(json))
    return container.SetDouble(key, *DoubleOf(json));
  if (tag == "s" && json.isString()) {
    const char* begin = nullptr;
    const char* end = nullptr;
    // Taken as a range rather than a C string, so text with embedded zero characters keeps its
    // full length.
    json.getString(&begin, &end);
    return container.SetString(
        key, CefString(cef_string_utf::Utf8ToUtf16(std::string_view(begin, end - begin))));
  }
  if (tag == "x" && json.isString()) {
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(json.asString());
    // Undecodable base64 makes the pair malformed instead of storing empty data.
    return bytes && container.SetBinary(key, new BinaryValueImpl(std::move(*bytes)));
  }
  if (tag == "l" && json.isArray()) {
    // The empty list is stored first and then filled through the container. If a nested pair
    // fails, what was stored so far stays, and the caller has to discard the whole.
    return container.SetList(key, new ListValueImpl()) &&
           PutTypedList(json, ImplOf(container.GetList(key)));
  }
  if (tag == "o" && json.isObject()) {
    return container.SetDictionary(key, new DictionaryValueImpl()) &&
           PutTypedMembers(json, ImplOf(container.GetDictionary(key)));
  }
  return false;
}

bool PutTypedList(const Json::Value& typed, ListValueImpl& list) {
  for (Json::ArrayIndex i = 0; i < typed.size(); ++i) {
    // The index in the JSON is the index in the list, so entries go in from the front without
    // gaps.
    if (!PutTyped(typed[i], list, i))
      return false;
  }
  return true;
}

bool PutTypedMembers(const Json::Value& members, DictionaryValueImpl& dictionary) {
  for (auto member = members.begin(); member != members.end(); ++member) {
    if (!PutTyped(*member, dictionary, CefString(member.name())))
      return false;
  }
  return true;
}

}  // namespace

CefRefPtr<CefValue> JsonToValue(const Json::Value& json) {
  CefRefPtr<CefValue> value = new ValueImpl();
  // The order of the tests matters: the int test comes before the general number test, which would
  // accept ints as well. So 7 becomes an int, while 7.5 and 2147483648 become doubles.
  if (json.isBool()) {
    value->SetBool(json.asBool());
  } else if (IsInt32(json)) {
    value->SetInt(json.asInt());
  } else if (json.isNumeric()) {
    value->SetDouble(json.asDouble());
  } else if (json.isString()) {
    value->SetString(json.asString());
  } else if (json.isArray()) {
    CefRefPtr<CefListValue> list = new ListValueImpl();
    for (Json::ArrayIndex i = 0; i < json.size(); ++i)
      list->SetValue(i, JsonToValue(json[i]));
    value->SetList(list);
  } else if (json.isObject()) {
    CefRefPtr<CefDictionaryValue> dictionary = new DictionaryValueImpl();
    for (const std::string& key : json.getMemberNames())
      dictionary->SetValue(key, JsonToValue(json[key]));
    value->SetDictionary(dictionary);
  } else {
    value->SetNull();
  }
  return value;
}

Json::Value DictionaryToJson(CefRefPtr<CefDictionaryValue> dictionary) {
  Json::Value json(Json::objectValue);
  // A null dictionary gives an empty object, not JSON null.
  if (!dictionary)
    return json;
  CefDictionaryValue::KeyList keys;
  dictionary->GetKeys(keys);
  for (const CefString& key : keys)
    json[key.ToString()] = PlainValue(dictionary->GetValue(key));
  return json;
}

// Adds to what `out` already holds. A null list is written like an empty one.
void AppendTypedList(CefRefPtr<CefListValue> list, std::string* out) {
  if (list)
    AppendTypedListOf(ImplOf(list), out);
  else
    out->append("[]");
}

std::optional<CefRefPtr<CefListValue>> TypedToList(const Json::Value& typed) {
  CefRefPtr<ListValueImpl> list = new ListValueImpl();
  // On failure the partly filled list is dropped here, so callers get a complete list or nothing.
  if (!typed.isArray() || !PutTypedList(typed, *list))
    return std::nullopt;
  return list;
}

std::string Base64Encode(const uint8_t* data, size_t size) {
  return EncodeBase64(std::string(reinterpret_cast<const char*>(data), size));
}

// Text that does not decode gives nullopt, which callers can tell from empty data.
std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text) {
  std::optional<std::string> bytes = DecodeBase64(text);
  if (!bytes)
    return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::string WriteJson(const Json::Value& value) {
  std::string text;
  cef_engine::devtools::AppendJson(value, true, &text);
  return text;
}

// A failed read gives nullopt, distinct from a value that is JSON null.
std::optional<Json::Value> ParseJson(const std::string& text) {
  Json::Value value;
  if (!cef_engine::devtools::ReadJson(text, &value))
    return std::nullopt;
  return value;
}

}  // namespace cef_internal
