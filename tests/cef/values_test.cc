/*
 * Pins down the contract of CEF's value classes: which type each setter records, what mismatched
 * or missing reads return, and which objects share data. A table of setters drives one test over
 * the stored types, while the others build small containers by hand. The rule running through them
 * is that data is copied on its way into a container, whereas a child read out still belongs to
 * its parent, so writes through it change the parent.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/cef_values.h"

namespace {

const uint8_t kBytes[] = {1, 2, 3, 4, 5};

// One value of each type, as a setter of CefValue stores it.
struct TypedCase {
  const char* name;
  std::function<bool(CefRefPtr<CefValue>)> set;
  cef_value_type_t type;
};

// `set` hands back the setter's own result, so a refused value stops the test at its ASSERT
// instead of failing every reading below it.
const TypedCase kTypedCases[] = {
    {"null", [](auto v) { return v->SetNull(); }, VTYPE_NULL},
    {"bool", [](auto v) { return v->SetBool(true); }, VTYPE_BOOL},
    {"int", [](auto v) { return v->SetInt(-7); }, VTYPE_INT},
    {"double", [](auto v) { return v->SetDouble(2.5); }, VTYPE_DOUBLE},
    {"string", [](auto v) { return v->SetString("text"); }, VTYPE_STRING},
    {"binary", [](auto v) { return v->SetBinary(CefBinaryValue::Create(kBytes, 5)); },
     VTYPE_BINARY},
    {"dictionary", [](auto v) { return v->SetDictionary(CefDictionaryValue::Create()); },
     VTYPE_DICTIONARY},
    {"list", [](auto v) { return v->SetList(CefListValue::Create()); }, VTYPE_LIST},
};

TEST(ValuesTest, TypeNumbersAndReadingsOfEachType) {
  // A new CefValue starts as VTYPE_NULL; VTYPE_INVALID is what the containers report for entries
  // that do not exist.
  EXPECT_EQ(CefValue::Create()->GetType(), VTYPE_NULL);
  for (const TypedCase& test_case : kTypedCases) {
    SCOPED_TRACE(test_case.name);
    CefRefPtr<CefValue> value = CefValue::Create();
    ASSERT_TRUE(test_case.set(value));
    EXPECT_EQ(value->GetType(), test_case.type);
    // Each getter reads its own type and gives the empty value for every other.
    EXPECT_EQ(value->GetBool(), test_case.type == VTYPE_BOOL);
    EXPECT_EQ(value->GetInt(), test_case.type == VTYPE_INT ? -7 : 0);
    // An int is widened when read as a double, so the -7 row expects -7.0 here. The reverse does
    // not hold: the 2.5 row expects GetInt to give 0.
    EXPECT_EQ(value->GetDouble(),
              test_case.type == VTYPE_DOUBLE ? 2.5 : test_case.type == VTYPE_INT ? -7.0 : 0.0);
    EXPECT_EQ(value->GetString(), test_case.type == VTYPE_STRING ? "text" : "");
    // `!!` turns the CefRefPtr into a bool; a mismatched type yields a null pointer, not an empty
    // container.
    EXPECT_EQ(!!value->GetBinary(), test_case.type == VTYPE_BINARY);
    EXPECT_EQ(!!value->GetDictionary(), test_case.type == VTYPE_DICTIONARY);
    EXPECT_EQ(!!value->GetList(), test_case.type == VTYPE_LIST);
    EXPECT_TRUE(value->IsEqual(value->Copy()));
  }
  // The numbers are fixed too, so reordering the enumeration fails here even though the names
  // above would still match.
  EXPECT_EQ(VTYPE_INVALID, 0);
  EXPECT_EQ(VTYPE_INT, 3);
  EXPECT_EQ(VTYPE_LIST, 8);
}

TEST(ValuesTest, MissingEntriesAndNullArgumentsGiveDefaults) {
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  EXPECT_EQ(dictionary->GetType("missing"), VTYPE_INVALID);
  EXPECT_EQ(dictionary->GetInt("missing"), 0);
  EXPECT_EQ(dictionary->GetString("missing"), "");
  EXPECT_FALSE(dictionary->GetValue("missing"));
  EXPECT_FALSE(dictionary->GetDictionary("missing"));
  // A refused null must leave no entry behind, which HasKey checks after both setters.
  EXPECT_FALSE(dictionary->SetDictionary("key", nullptr));
  EXPECT_FALSE(dictionary->SetValue("key", nullptr));
  EXPECT_FALSE(dictionary->HasKey("key"));
  EXPECT_FALSE(dictionary->Remove("missing"));

  CefRefPtr<CefListValue> list = CefListValue::Create();
  EXPECT_EQ(list->GetType(3), VTYPE_INVALID);
  EXPECT_FALSE(list->GetList(3));
  EXPECT_FALSE(list->Remove(0));
  EXPECT_FALSE(list->SetList(0, nullptr));
  // Index kMaxSize and size kMaxSize + 1 are both refused, and the size check shows that a refused
  // call does not grow the list.
  EXPECT_FALSE(list->SetInt(CefListValue::kMaxSize, 1));
  EXPECT_FALSE(list->SetSize(CefListValue::kMaxSize + 1));
  EXPECT_EQ(list->GetSize(), 0u);
  EXPECT_FALSE(CefValue::Create()->SetList(nullptr));
}

TEST(ValuesTest, DictionaryKeepsSortedKeysAndReplacesEntries) {
  CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
  dictionary->SetString("b", "first");
  dictionary->SetInt("a", 1);
  dictionary->SetBool("b", true);
  // The stale entry shows that GetKeys replaces the vector's contents instead of appending. The
  // expected order a, b differs from the insertion order b, a.
  CefDictionaryValue::KeyList keys = {"stale"};
  ASSERT_TRUE(dictionary->GetKeys(keys));
  EXPECT_EQ(keys, (CefDictionaryValue::KeyList{"a", "b"}));
  EXPECT_EQ(dictionary->GetType("b"), VTYPE_BOOL);
  EXPECT_TRUE(dictionary->Remove("a"));
  EXPECT_EQ(dictionary->GetSize(), 1u);
  dictionary->Clear();
  EXPECT_EQ(dictionary->GetSize(), 0u);
}

TEST(ValuesTest, ListGrowsWithNullsAndShiftsOnRemove) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // Writing index 2 of an empty list fills 0 and 1 with nulls, giving size 3.
  ASSERT_TRUE(list->SetString(2, "third"));
  EXPECT_EQ(list->GetSize(), 3u);
  EXPECT_EQ(list->GetType(0), VTYPE_NULL);
  EXPECT_EQ(list->GetType(1), VTYPE_NULL);
  // Removing index 0 moves "third" from 2 to 1. Cutting the size to 1 then drops it, and index 1
  // reads as invalid, not null.
  ASSERT_TRUE(list->Remove(0));
  EXPECT_EQ(list->GetString(1), "third");
  ASSERT_TRUE(list->SetSize(1));
  EXPECT_EQ(list->GetSize(), 1u);
  EXPECT_EQ(list->GetType(1), VTYPE_INVALID);
}

TEST(ValuesTest, ChildrenReadOutAreSharedAndChildrenSetInAreCopied) {
  CefRefPtr<CefDictionaryValue> parent = CefDictionaryValue::Create();
  CefRefPtr<CefListValue> child = CefListValue::Create();
  child->SetInt(0, 1);
  parent->SetList("child", child);
  // The parent took its own copy at SetList, so it still holds 1 after the original changes to 2.
  child->SetInt(0, 2);
  EXPECT_EQ(parent->GetList("child")->GetInt(0), 1);

  parent->GetList("child")->SetInt(0, 3);
  EXPECT_EQ(parent->GetList("child")->GetInt(0), 3);
  // GetValue leads to the same list as GetList: writing index 1 through it grows the parent's list
  // from 1 to 2 entries.
  parent->GetValue("child")->GetList()->SetInt(1, 4);
  EXPECT_EQ(parent->GetList("child")->GetSize(), 2u);

  // A container set into itself is a copy, not a cycle.
  parent->SetDictionary("self", parent);
  // The copy dates from before the key "self" was added, hence it has "child" with 3 but no
  // "self".
  EXPECT_EQ(parent->GetDictionary("self")->GetList("child")->GetInt(0), 3);
  EXPECT_FALSE(parent->GetDictionary("self")->HasKey("self"));
}

TEST(ValuesTest, EqualityAndCopiesAreDeep) {
  CefRefPtr<CefDictionaryValue> a = CefDictionaryValue::Create();
  a->SetDictionary("nested", CefDictionaryValue::Create());
  a->GetDictionary("nested")->SetDouble("x", 1.5);
  a->SetList("empty", CefListValue::Create());
  // `false` keeps empty children, so "empty" survives and the copy compares equal. `true` below
  // drops it but keeps "nested", which holds x.
  CefRefPtr<CefDictionaryValue> b = a->Copy(false);
  EXPECT_TRUE(a->IsEqual(b));
  b->GetDictionary("nested")->SetDouble("x", 2.5);
  EXPECT_FALSE(a->IsEqual(b));
  EXPECT_EQ(a->GetDictionary("nested")->GetDouble("x"), 1.5);

  CefRefPtr<CefDictionaryValue> trimmed = a->Copy(true);
  EXPECT_FALSE(trimmed->HasKey("empty"));
  EXPECT_TRUE(trimmed->HasKey("nested"));

  CefRefPtr<CefListValue> ints = CefListValue::Create();
  ints->SetInt(0, 1);
  CefRefPtr<CefListValue> doubles = CefListValue::Create();
  // Equality takes the type into account: int 1 and double 1.0 differ, although GetDouble reads an
  // int as a double.
  doubles->SetDouble(0, 1.0);
  EXPECT_FALSE(ints->IsEqual(doubles));
  EXPECT_FALSE(ints->IsEqual(nullptr));
}

TEST(ValuesTest, BinaryValueCopiesItsBytesAndReadsFromAnOffset) {
  uint8_t source[] = {1, 2, 3, 4, 5};
  CefRefPtr<CefBinaryValue> binary = CefBinaryValue::Create(source, sizeof(source));
  source[0] = 9;
  ASSERT_EQ(binary->GetSize(), 5u);
  EXPECT_EQ(static_cast<const uint8_t*>(binary->GetRawData())[0], 1);

  // The count is the smaller of the buffer size and the bytes left after the offset: 9 bytes at
  // offset 3 get 5 - 3 = 2. An offset at or past the end, 5 or 99, copies nothing.
  struct ReadCase {
    size_t buffer_size, offset, copied;
    std::vector<uint8_t> bytes;
  };
  const ReadCase reads[] = {{5, 0, 5, {1, 2, 3, 4, 5}},
                            {2, 1, 2, {2, 3}},
                            {9, 3, 2, {4, 5}},
                            {4, 5, 0, {}},
                            {4, 99, 0, {}}};
  for (const ReadCase& read : reads) {
    std::vector<uint8_t> buffer(read.buffer_size, 0);
    const size_t copied = binary->GetData(buffer.data(), buffer.size(), read.offset);
    EXPECT_EQ(copied, read.copied) << "offset " << read.offset;
    buffer.resize(copied);
    EXPECT_EQ(buffer, read.bytes) << "offset " << read.offset;
  }
  EXPECT_EQ(binary->GetData(nullptr, 5, 0), 0u);
  EXPECT_TRUE(binary->IsEqual(binary->Copy()));
  EXPECT_FALSE(binary->IsEqual(CefBinaryValue::Create(kBytes, 4)));
  EXPECT_FALSE(CefBinaryValue::Create(nullptr, 3));
  // A null source is accepted with size 0 and gives a valid empty value; with size 3 Create
  // returns null.
  CefRefPtr<CefBinaryValue> empty = CefBinaryValue::Create(nullptr, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetSize(), 0u);
  EXPECT_EQ(empty->GetRawData(), nullptr);
}

}  // namespace
