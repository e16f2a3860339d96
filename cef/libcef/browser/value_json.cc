#include "libcef/browser/value_json.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <limits>
#include <memory>

#include "libcef/devtools/json_text.h"
#include "libcef/network/base64.h"
#include "libcef/values/binary_value_impl.h"
#include "libcef/values/dictionary_value_impl.h"
#include "libcef/values/list_value_impl.h"
#include "libcef/values/value_impl.h"

namespace cef_internal {
namespace {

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
      return Base64Encode(static_cast<const uint8_t*>(binary->GetRawData()), binary->GetSize());
    }
    case VTYPE_DICTIONARY:
      return DictionaryToJson(value->GetDictionary());
    case VTYPE_LIST:
      return PlainList(value->GetList());
    default:
      return Json::Value();
  }
}

Json::Value Tagged(const char* tag, Json::Value value) {
  Json::Value pair(Json::arrayValue);
  pair.append(tag);
  pair.append(std::move(value));
  return pair;
}

Json::Value TypedDouble(double number) {
  if (std::isnan(number))
    return Tagged("d", "NaN");
  if (std::isinf(number))
    return Tagged("d", number > 0 ? "Infinity" : "-Infinity");
  return Tagged("d", number);
}

Json::Value TypedValue(CefRefPtr<CefValue> value) {
  switch (value->GetType()) {
    case VTYPE_BOOL:
      return Tagged("b", value->GetBool());
    case VTYPE_INT:
      return Tagged("i", value->GetInt());
    case VTYPE_DOUBLE:
      return TypedDouble(value->GetDouble());
    case VTYPE_STRING:
      return Tagged("s", value->GetString().ToString());
    case VTYPE_BINARY: {
      CefRefPtr<CefBinaryValue> binary = value->GetBinary();
      return Tagged("x", Base64Encode(static_cast<const uint8_t*>(binary->GetRawData()),
                                      binary->GetSize()));
    }
    case VTYPE_DICTIONARY: {
      CefRefPtr<CefDictionaryValue> dictionary = value->GetDictionary();
      CefDictionaryValue::KeyList keys;
      dictionary->GetKeys(keys);
      Json::Value members(Json::objectValue);
      for (const CefString& key : keys)
        members[key.ToString()] = TypedValue(dictionary->GetValue(key));
      return Tagged("o", members);
    }
    case VTYPE_LIST:
      return Tagged("l", ListToTyped(value->GetList()));
    default:
      return Tagged("n", Json::Value());
  }
}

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

bool IsInt32(const Json::Value& json) {
  return json.isInt64() && json.asInt64() >= std::numeric_limits<int>::min() &&
         json.asInt64() <= std::numeric_limits<int>::max();
}

// The value a typed pair stands for; null when the pair is malformed.
CefRefPtr<CefValue> ValueOfTyped(const Json::Value& typed) {
  if (!typed.isArray() || typed.size() != 2 || !typed[0].isString())
    return nullptr;
  const std::string tag = typed[0].asString();
  const Json::Value& json = typed[1];
  CefRefPtr<CefValue> value = new ValueImpl();
  if (tag == "n" && json.isNull()) {
    value->SetNull();
  } else if (tag == "b" && json.isBool()) {
    value->SetBool(json.asBool());
  } else if (tag == "i" && IsInt32(json)) {
    value->SetInt(json.asInt());
  } else if (tag == "d" && DoubleOf(json)) {
    value->SetDouble(*DoubleOf(json));
  } else if (tag == "s" && json.isString()) {
    value->SetString(json.asString());
  } else if (tag == "x" && json.isString()) {
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(json.asString());
    if (!bytes)
      return nullptr;
    value->SetBinary(new BinaryValueImpl(std::move(*bytes)));
  } else if (tag == "l") {
    std::optional<CefRefPtr<CefListValue>> list = TypedToList(json);
    if (!list)
      return nullptr;
    value->SetList(*list);
  } else if (tag == "o" && json.isObject()) {
    CefRefPtr<CefDictionaryValue> dictionary = new DictionaryValueImpl();
    for (const std::string& key : json.getMemberNames()) {
      CefRefPtr<CefValue> member = ValueOfTyped(json[key]);
      if (!member)
        return nullptr;
      dictionary->SetValue(key, member);
    }
    value->SetDictionary(dictionary);
  } else {
    return nullptr;
  }
  return value;
}

}  // namespace

CefRefPtr<CefValue> JsonToValue(const Json::Value& json) {
  CefRefPtr<CefValue> value = new ValueImpl();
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
  if (!dictionary)
    return json;
  CefDictionaryValue::KeyList keys;
  dictionary->GetKeys(keys);
  for (const CefString& key : keys)
    json[key.ToString()] = PlainValue(dictionary->GetValue(key));
  return json;
}

Json::Value ListToTyped(CefRefPtr<CefListValue> list) {
  Json::Value json(Json::arrayValue);
  for (size_t i = 0; list && i < list->GetSize(); ++i)
    json.append(TypedValue(list->GetValue(i)));
  return json;
}

std::optional<CefRefPtr<CefListValue>> TypedToList(const Json::Value& typed) {
  if (!typed.isArray())
    return std::nullopt;
  CefRefPtr<CefListValue> list = new ListValueImpl();
  for (Json::ArrayIndex i = 0; i < typed.size(); ++i) {
    CefRefPtr<CefValue> value = ValueOfTyped(typed[i]);
    if (!value)
      return std::nullopt;
    list->SetValue(i, value);
  }
  return list;
}

std::string Base64Encode(const uint8_t* data, size_t size) {
  return EncodeBase64(std::string(reinterpret_cast<const char*>(data), size));
}

std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text) {
  std::optional<std::string> bytes = DecodeBase64(text);
  if (!bytes)
    return std::nullopt;
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::string WriteJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

std::optional<Json::Value> ParseJson(const std::string& text) {
  const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
  Json::Value value;
  std::string errors;
  if (!cef_engine::devtools::ParseJsonText(*reader, text, &value, &errors))
    return std::nullopt;
  return value;
}

}  // namespace cef_internal
