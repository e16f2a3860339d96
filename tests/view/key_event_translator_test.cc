/*
 * Pushes platform keys through KeyEventTranslator in two steps, first to the CefKeyEvent that
 * handlers get and then to the parameters of the DevTools key event that the page gets, and
 * compares both results. Modifier roles change between the steps: the platform's Command flag
 * stays Command for the handlers but becomes Control on the page, and its Control flag becomes
 * Meta. Further tests cover how the event type decides the presence of text, how a missing key
 * code is derived from the native one, and how a press of a modifier key is told from its release.
 */
#include "libcef/view/key_event_translator.h"

#include <string>

#include <gtest/gtest.h>

namespace cef_internal {
namespace {

using platform::EventType;
constexpr uint64_t kCapsLock = platform::kEventModifierFlagCapsLock;
constexpr uint64_t kShift = platform::kEventModifierFlagShift;
constexpr uint64_t kControl = platform::kEventModifierFlagControl;  // the Super key
constexpr uint64_t kOption = platform::kEventModifierFlagOption;    // Alt
constexpr uint64_t kCommand = platform::kEventModifierFlagCommand;  // the Control key

// One key from the window system, what the handlers see of it, and what the page gets.
struct KeyCase {
  const char* name;
  // Holds the event type, modifier flags, native key code and two texts, in that order. The first
  // text gives the character: in the Caps Lock case they are "A" and "a", and 'A' is expected.
  PlatformKey key;
  uint32_t cef_modifiers;
  char16_t character;
  // Expected both in the CEF event and in the page's windowsVirtualKeyCode. It follows the key,
  // not the character: '#' typed on key 20 gives '3'.
  int windows_key_code;
  // The page's key event for a key down (keyDown) of it.
  const char* page_key;
  const char* page_code;
  // A sum of the DevTools modifier bits: 1 for Alt, 2 for Control, 4 for Meta and 8 for Shift, so
  // Control with Shift is 10. Caps Lock has no bit and leaves 0.
  int page_modifiers;
  const char* page_text;  // "" for none
};

const KeyCase kKeyCases[] = {
    {"letter", {EventType::kKeyDown, 0, 8, "c", "c"}, 0, u'c', 'C', "c", "KeyC", 0, "c"},
    {"shifted letter", {EventType::kKeyDown, kShift, 0, "A", "A"}, EVENTFLAG_SHIFT_DOWN, u'A',
     'A', "A", "KeyA", 8, "A"},
    {"Linux Control-C keeps the letter and reaches the page as Control",
     {EventType::kKeyDown, kCommand, 8, "c", "c"}, EVENTFLAG_COMMAND_DOWN, u'c', 'C', "c",
     "KeyC", 2, ""},
    {"Super is the Control role and reaches the page as Meta",
     {EventType::kKeyDown, kControl, 15, "r", "r"}, EVENTFLAG_CONTROL_DOWN, u'r', 'R', "r",
     "KeyR", 4, ""},
    {"Alt is the Option role", {EventType::kKeyDown, kOption, 18, "1", "1"}, EVENTFLAG_ALT_DOWN,
     u'1', '1', "1", "Digit1", 1, "1"},
    {"Caps Lock", {EventType::kKeyDown, kCapsLock, 0, "A", "a"}, EVENTFLAG_CAPS_LOCK_ON, u'A',
     'A', "A", "KeyA", 0, "A"},
    {"Control-Shift-3 of the screen-capture family",
     {EventType::kKeyDown, kCommand | kShift, 20, "#", "#"},
     EVENTFLAG_COMMAND_DOWN | EVENTFLAG_SHIFT_DOWN, u'#', '3', "#", "Digit3", 10, ""},
    {"Escape", {EventType::kKeyDown, 0, 53, "\x1b", "\x1b"}, 0, 0x1b, 27, "Escape", "Escape", 0,
     ""},
    {"Return gives a carriage return", {EventType::kKeyDown, 0, 36, "\r", "\r"}, 0, u'\r', 13,
     "Enter", "Enter", 0, "\r"},
    {"arrow with its mac function-key character",
     {EventType::kKeyDown, 0, 123, "\xef\x9c\x82", "\xef\x9c\x82"}, 0, 0xF702, 37, "ArrowLeft",
     "ArrowLeft", 0, ""},
    {"keypad digit", {EventType::kKeyDown, 0, 87, "5", "5"}, EVENTFLAG_IS_KEY_PAD, u'5', 101,
     "5", "Numpad5", 0, "5"},
    {"space", {EventType::kKeyDown, 0, 49, " ", " "}, 0, u' ', 32, " ", "Space", 0, " "},
    {"the Control key alone is the Command role",
     {EventType::kFlagsChanged, kCommand, 55, "", ""}, EVENTFLAG_COMMAND_DOWN, 0, 17, "Control",
     "ControlLeft", 2, ""},
};

class KeyEventTranslatorTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEventTranslatorTest, HandlersSeeMacRolesAndThePageThePhysicalKeys) {
  const KeyCase& c = GetParam();
  // The type comes from the caller, not from the platform key, so even the flags-changed case is
  // turned into a key down here.
  const CefKeyEvent event = KeyEventTranslator::ToCefKeyEvent(c.key, KEYEVENT_KEYDOWN);
  EXPECT_EQ(event.type, KEYEVENT_KEYDOWN);
  EXPECT_EQ(event.modifiers, c.cef_modifiers);
  EXPECT_EQ(event.character, c.character);
  EXPECT_EQ(event.native_key_code, c.key.key_code);
  EXPECT_EQ(event.windows_key_code, c.windows_key_code);

  const Json::Value params = ToJson(KeyEventTranslator::ToDispatchParams(event));
  EXPECT_EQ(params["type"].asString(), "keyDown");
  EXPECT_EQ(params["key"].asString(), c.page_key);
  EXPECT_EQ(params["code"].asString(), c.page_code);
  EXPECT_EQ(params["windowsVirtualKeyCode"].asInt(), c.windows_key_code);
  EXPECT_EQ(params["modifiers"].asInt(), c.page_modifiers);
  // A missing member also reads as an empty string, so this accepts absent text as well as empty
  // text.
  EXPECT_EQ(params["text"].asString(), c.page_text);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyEventTranslatorTest, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores. Two cases
                           // whose names differ in punctuation alone would end up with the same
                           // name. The cast is needed because isalnum is undefined for negative
                           // values.
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A raw key down goes out as keyDown without text, so a host that follows it with a character
// event types the letter once and not twice.
TEST(KeyEventTranslatorTypes, KeyDownsAreNeverRawAndOnlyDownAndCharCarryText) {
  CefKeyEvent event;
  event.native_key_code = 0;
  event.character = u'a';
  const struct {
    cef_key_event_type_t type;
    const char* page_type;
    bool text;
  } kTypes[] = {{KEYEVENT_RAWKEYDOWN, "keyDown", false},
                {KEYEVENT_KEYDOWN, "keyDown", true},
                {KEYEVENT_KEYUP, "keyUp", false},
                {KEYEVENT_CHAR, "char", true}};
  for (const auto& t : kTypes) {
    event.type = t.type;
    const Json::Value params = ToJson(KeyEventTranslator::ToDispatchParams(event));
    EXPECT_EQ(params["type"].asString(), t.page_type);
    // Looks for the member itself, since reading its value could not tell absent text from empty
    // text.
    EXPECT_EQ(params.isMember("text"), t.text) << t.page_type;
  }
}

TEST(KeyEventTranslatorTypes, AWindowlessKeyWithoutDomCodeTakesItFromTheNativeCode) {
  CefKeyEvent event;
  event.type = KEYEVENT_RAWKEYDOWN;
  // With windows_key_code not set, the translator has to find 27 and "Escape" from native code 53
  // alone.
  event.native_key_code = 53;
  const Json::Value params = ToJson(KeyEventTranslator::ToDispatchParams(event));
  EXPECT_EQ(params["windowsVirtualKeyCode"].asInt(), 27);
  EXPECT_EQ(params["key"].asString(), "Escape");
}

// A flags-changed event does not say whether its key went down or up, so the flag that belongs to
// the key decides. Code 55 goes with Command, and 56 and 60 go with Shift: code 56 with only the
// Command flag set is a release of Shift. An ordinary key up is not a modifier release, even with
// no flags set.
TEST(KeyEventTranslatorTypes, AModifierKeyIsReleasedWhenItsOwnFlagIsClear) {
  const struct {
    PlatformKey key;
    bool released;
  } kCases[] = {
      {{EventType::kFlagsChanged, kCommand, 55}, false},
      {{EventType::kFlagsChanged, 0, 55}, true},
      {{EventType::kFlagsChanged, kCommand, 56}, true},  // Shift let go, Command still held
      {{EventType::kFlagsChanged, kShift, 60}, false},
      {{EventType::kKeyUp, 0, 0}, false},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(KeyEventTranslator::IsModifierRelease(c.key), c.released) << c.key.key_code;
}

}  // namespace
}  // namespace cef_internal
