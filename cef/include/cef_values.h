#ifndef CEF_INCLUDE_CEF_VALUES_H_
#define CEF_INCLUDE_CEF_VALUES_H_

#include <cstddef>
#include <vector>

#include "include/cef_base.h"

class CefBinaryValue;
class CefDictionaryValue;
class CefListValue;

// The value types. A getter given the wrong type, a missing key or an index out of range
// returns the type's empty value (false, 0, 0.0, "", null); GetType then says VTYPE_INVALID.
// Setting a list or dictionary into another stores a copy of it; a list or dictionary read out
// of another is the stored one, so changes to it show in its parent. Not thread-safe: share a
// value between threads only when nobody changes it.

// One value of any type; a new value is null (VTYPE_NULL).
class CefValue : public virtual CefBaseRefCounted {
 public:
  // A new null value.
  static CefRefPtr<CefValue> Create();

  // Always true: values of this framework stay valid.
  virtual bool IsValid() = 0;
  // True when both hold the same type and equal contents.
  virtual bool IsEqual(CefRefPtr<CefValue> that) = 0;
  // A deep copy.
  virtual CefRefPtr<CefValue> Copy() = 0;

  virtual cef_value_type_t GetType() = 0;
  virtual bool GetBool() = 0;
  virtual int GetInt() = 0;
  // Integers read as doubles too.
  virtual double GetDouble() = 0;
  virtual CefString GetString() = 0;
  virtual CefRefPtr<CefBinaryValue> GetBinary() = 0;
  virtual CefRefPtr<CefDictionaryValue> GetDictionary() = 0;
  virtual CefRefPtr<CefListValue> GetList() = 0;

  // Each setter replaces the value and its type; true on success (a null argument fails and
  // leaves the value unchanged).
  virtual bool SetNull() = 0;
  virtual bool SetBool(bool value) = 0;
  virtual bool SetInt(int value) = 0;
  virtual bool SetDouble(double value) = 0;
  virtual bool SetString(const CefString& value) = 0;
  virtual bool SetBinary(CefRefPtr<CefBinaryValue> value) = 0;
  virtual bool SetDictionary(CefRefPtr<CefDictionaryValue> value) = 0;
  virtual bool SetList(CefRefPtr<CefListValue> value) = 0;
};

// An immutable block of bytes.
class CefBinaryValue : public virtual CefBaseRefCounted {
 public:
  // A copy of `size` bytes at `data`; null when `data` is null and `size` is not 0.
  static CefRefPtr<CefBinaryValue> Create(const void* data, size_t size);

  virtual bool IsValid() = 0;
  // True when both hold the same bytes.
  virtual bool IsEqual(CefRefPtr<CefBinaryValue> that) = 0;
  virtual CefRefPtr<CefBinaryValue> Copy() = 0;
  // The bytes, owned by the value; null when it is empty.
  virtual const void* GetRawData() = 0;
  virtual size_t GetSize() = 0;
  // Copies up to `buffer_size` bytes from `data_offset` on into `buffer`; returns how many were
  // copied (0 when the offset is at or past the end).
  virtual size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) = 0;
};

// Values by string key, keys in ascending order.
class CefDictionaryValue : public virtual CefBaseRefCounted {
 public:
  using KeyList = std::vector<CefString>;

  // A new empty dictionary.
  static CefRefPtr<CefDictionaryValue> Create();

  virtual bool IsValid() = 0;
  // True when both hold the same keys with equal values.
  virtual bool IsEqual(CefRefPtr<CefDictionaryValue> that) = 0;
  // A deep copy; with `exclude_empty_children`, empty lists and dictionaries are left out.
  virtual CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) = 0;
  virtual size_t GetSize() = 0;
  // Removes every entry.
  virtual bool Clear() = 0;
  virtual bool HasKey(const CefString& key) = 0;
  // Replaces `keys` with the keys in ascending order.
  virtual bool GetKeys(KeyList& keys) = 0;
  // True when `key` was there.
  virtual bool Remove(const CefString& key) = 0;

  virtual cef_value_type_t GetType(const CefString& key) = 0;
  // A copy of the entry (a stored list or dictionary is shared); null when missing.
  virtual CefRefPtr<CefValue> GetValue(const CefString& key) = 0;
  virtual bool GetBool(const CefString& key) = 0;
  virtual int GetInt(const CefString& key) = 0;
  virtual double GetDouble(const CefString& key) = 0;
  virtual CefString GetString(const CefString& key) = 0;
  virtual CefRefPtr<CefBinaryValue> GetBinary(const CefString& key) = 0;
  virtual CefRefPtr<CefDictionaryValue> GetDictionary(const CefString& key) = 0;
  virtual CefRefPtr<CefListValue> GetList(const CefString& key) = 0;

  // Each setter adds or replaces the entry; false for a null argument.
  virtual bool SetValue(const CefString& key, CefRefPtr<CefValue> value) = 0;
  virtual bool SetNull(const CefString& key) = 0;
  virtual bool SetBool(const CefString& key, bool value) = 0;
  virtual bool SetInt(const CefString& key, int value) = 0;
  virtual bool SetDouble(const CefString& key, double value) = 0;
  virtual bool SetString(const CefString& key, const CefString& value) = 0;
  virtual bool SetBinary(const CefString& key, CefRefPtr<CefBinaryValue> value) = 0;
  virtual bool SetDictionary(const CefString& key, CefRefPtr<CefDictionaryValue> value) = 0;
  virtual bool SetList(const CefString& key, CefRefPtr<CefListValue> value) = 0;
};

// Values by index.
class CefListValue : public virtual CefBaseRefCounted {
 public:
  // The most entries a list can hold.
  static constexpr size_t kMaxSize = size_t{1} << 24;

  // A new empty list.
  static CefRefPtr<CefListValue> Create();

  virtual bool IsValid() = 0;
  // True when both hold equal values in the same order.
  virtual bool IsEqual(CefRefPtr<CefListValue> that) = 0;
  virtual CefRefPtr<CefListValue> Copy() = 0;
  // Grows the list with null values or cuts it to `size`; false (unchanged) above kMaxSize.
  virtual bool SetSize(size_t size) = 0;
  virtual size_t GetSize() = 0;
  virtual bool Clear() = 0;
  // Removes the entry at `index`, moving the later ones down; false when out of range.
  virtual bool Remove(size_t index) = 0;

  virtual cef_value_type_t GetType(size_t index) = 0;
  // A copy of the entry (a stored list or dictionary is shared); null when out of range.
  virtual CefRefPtr<CefValue> GetValue(size_t index) = 0;
  virtual bool GetBool(size_t index) = 0;
  virtual int GetInt(size_t index) = 0;
  virtual double GetDouble(size_t index) = 0;
  virtual CefString GetString(size_t index) = 0;
  virtual CefRefPtr<CefBinaryValue> GetBinary(size_t index) = 0;
  virtual CefRefPtr<CefDictionaryValue> GetDictionary(size_t index) = 0;
  virtual CefRefPtr<CefListValue> GetList(size_t index) = 0;

  // Each setter replaces the entry at `index`, growing the list with null values when `index`
  // is past the end; false for a null argument or an index of kMaxSize or more.
  virtual bool SetValue(size_t index, CefRefPtr<CefValue> value) = 0;
  virtual bool SetNull(size_t index) = 0;
  virtual bool SetBool(size_t index, bool value) = 0;
  virtual bool SetInt(size_t index, int value) = 0;
  virtual bool SetDouble(size_t index, double value) = 0;
  virtual bool SetString(size_t index, const CefString& value) = 0;
  virtual bool SetBinary(size_t index, CefRefPtr<CefBinaryValue> value) = 0;
  virtual bool SetDictionary(size_t index, CefRefPtr<CefDictionaryValue> value) = 0;
  virtual bool SetList(size_t index, CefRefPtr<CefListValue> value) = 0;
};

#endif  // CEF_INCLUDE_CEF_VALUES_H_
