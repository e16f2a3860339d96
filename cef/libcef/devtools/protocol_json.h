#ifndef CEF_LIBCEF_DEVTOOLS_PROTOCOL_JSON_H_
#define CEF_LIBCEF_DEVTOOLS_PROTOCOL_JSON_H_

#include <json/value.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// FromJson() and ToJson() of the values the typed protocol (protocol/protocol.h) is made of. A
// value of another JSON type than expected reads as the default, as the engine may leave
// out or add what a later protocol version changed.
namespace cef_engine::protocol {

template <class T>
void FromJson(const Json::Value& in, std::vector<T>* out);
template <class T>
void FromJson(const Json::Value& in, std::optional<T>* out);
template <class T>
void FromJson(const Json::Value& in, std::shared_ptr<T>* out);
template <class T>
Json::Value ToJson(const std::vector<T>& values);

// The result of a command that returns nothing.
struct Empty {};

inline void FromJson(const Json::Value& in, Empty* out) {}
inline Json::Value ToJson(const Empty& value) {
  return Json::Value();
}

inline void FromJson(const Json::Value& in, std::string* out) {
  if (in.isString())
    *out = in.asString();
}
inline void FromJson(const Json::Value& in, int* out) {
  if (in.isNumeric())
    *out = static_cast<int>(in.asLargestInt());
}
inline void FromJson(const Json::Value& in, double* out) {
  if (in.isNumeric())
    *out = in.asDouble();
}
inline void FromJson(const Json::Value& in, bool* out) {
  if (in.isBool())
    *out = in.asBool();
}
inline void FromJson(const Json::Value& in, Json::Value* out) {
  *out = in;
}

inline Json::Value ToJson(const std::string& value) {
  return Json::Value(value);
}
inline Json::Value ToJson(int value) {
  return Json::Value(value);
}
inline Json::Value ToJson(double value) {
  return Json::Value(value);
}
inline Json::Value ToJson(bool value) {
  return Json::Value(value);
}
inline Json::Value ToJson(const Json::Value& value) {
  return value;
}

template <class T>
void FromJson(const Json::Value& in, std::vector<T>* out) {
  out->clear();
  if (!in.isArray())
    return;
  out->resize(in.size());
  for (Json::ArrayIndex i = 0; i < in.size(); ++i)
    FromJson(in[i], &(*out)[i]);
}
template <class T>
void FromJson(const Json::Value& in, std::optional<T>* out) {
  out->reset();
  if (in.isNull())
    return;
  FromJson(in, &out->emplace());
}
// Members that would make a type hold itself.
template <class T>
void FromJson(const Json::Value& in, std::shared_ptr<T>* out) {
  out->reset();
  if (in.isNull())
    return;
  auto value = std::make_shared<T>();
  FromJson(in, value.get());
  *out = std::move(value);
}

template <class T>
Json::Value ToJson(const std::vector<T>& values) {
  Json::Value out(Json::arrayValue);
  for (const T& value : values)
    out.append(ToJson(value));
  return out;
}

}  // namespace cef_engine::protocol

#endif  // CEF_LIBCEF_DEVTOOLS_PROTOCOL_JSON_H_
