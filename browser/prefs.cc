/*
 * Turns a window's show state and bounds into one dictionary preference and back. Saving builds
 * the dictionary and hands it to the global preference manager. Loading tries the command line
 * first, then checks the type of each stored member before reading it. Both directions share one
 * table of state names, and bounds are fitted to a display only on loading.
 */
#include "browser/prefs.h"

#include <array>
#include <string>
#include <utility>

#include "browser/work_area.h"
#include "common/client_switches.h"
#include "common/string_util.h"
#include "include/cef_command_line.h"
#include "include/cef_display.h"
#include "include/cef_preference.h"
#include "include/cef_values.h"

namespace client::prefs {

namespace {

const char kWindowRestorePref[] = "quillet.window_restore";
const char kState[] = "state";
const char kBounds[] = "bounds";

// Names must be lower case, because ShowStateFromString lowers its input before comparing.
// Renaming one makes preferences stored under the old name fail to load.
constexpr std::array<std::pair<const char*, cef_show_state_t>, 5> kShowStates = {{
    {"normal", CEF_SHOW_STATE_NORMAL},
    {"minimized", CEF_SHOW_STATE_MINIMIZED},
    {"maximized", CEF_SHOW_STATE_MAXIMIZED},
    {"fullscreen", CEF_SHOW_STATE_FULLSCREEN},
    {"hidden", CEF_SHOW_STATE_HIDDEN},
}};

// ASCII case is ignored: "Maximized" is lowered to "maximized" and matches the third entry. Text
// outside the table gives no state.
std::optional<cef_show_state_t> ShowStateFromString(const std::string& text) {
  const std::string name = AsciiStrToLower(text);
  for (const auto& [state_name, state] : kShowStates) {
    if (name == state_name)
      return state;
  }
  return std::nullopt;
}

std::string ShowStateName(cef_show_state_t show_state) {
  for (const auto& [state_name, state] : kShowStates) {
    if (show_state == state)
      return state_name;
  }
  return std::string();
}

CefRefPtr<CefValue> CreateWindowRestoreValue(cef_show_state_t show_state,
                                             const std::optional<CefRect>& bounds) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetString(kState, ShowStateName(show_state));
  // Without bounds the key is left out, and a later load leaves the caller's bounds alone.
  if (bounds) {
    CefRefPtr<CefDictionaryValue> bounds_dict = CefDictionaryValue::Create();
    bounds_dict->SetInt("x", bounds->x);
    bounds_dict->SetInt("y", bounds->y);
    bounds_dict->SetInt("w", bounds->width);
    bounds_dict->SetInt("h", bounds->height);
    dict->SetDictionary(kBounds, bounds_dict);
  }
  CefRefPtr<CefValue> value = CefValue::Create();
  // The framework takes over the dictionary here and may invalidate the local reference, so every
  // member has to be set before this call.
  value->SetDictionary(dict);
  return value;
}

// The bounds of a stored dictionary whose four members are integers.
std::optional<CefRect> BoundsFromDictionary(CefRefPtr<CefDictionaryValue> dict) {
  // One missing or non-integer member rejects the whole rectangle; GetInt would otherwise yield 0
  // for it and pass as a real coordinate.
  for (const char* key : {"x", "y", "w", "h"}) {
    if (dict->GetType(key) != VTYPE_INT)
      return std::nullopt;
  }
  return CefRect(dict->GetInt("x"), dict->GetInt("y"), dict->GetInt("w"), dict->GetInt("h"));
}

// `bounds` kept inside the work area of the display that matches them best.
CefRect KeepInWorkArea(CefRect bounds) {
  // The false marks the bounds as density-independent coordinates rather than pixels.
  CefRefPtr<CefDisplay> display = CefDisplay::GetDisplayMatchingBounds(bounds, false);
  const CefRect work_area = display ? display->GetWorkArea() : CefRect();
  ConstrainSpanToArea(bounds.x, bounds.width, work_area.x, work_area.width);
  ConstrainSpanToArea(bounds.y, bounds.height, work_area.y, work_area.height);
  return bounds;
}

}  // namespace

bool LoadWindowRestorePreferences(cef_show_state_t& show_state,
                                  std::optional<CefRect>& bounds) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  // An unknown switch value falls through to the preference; a known one returns at once, so
  // stored bounds are not applied with it.
  if (command_line->HasSwitch(switches::kInitialShowState)) {
    if (const auto state =
            ShowStateFromString(command_line->GetSwitchValue(switches::kInitialShowState))) {
      show_state = *state;
      return true;
    }
  }

  CefRefPtr<CefPreferenceManager> manager = CefPreferenceManager::GetGlobalPreferenceManager();
  CefRefPtr<CefValue> value = manager ? manager->GetPreference(kWindowRestorePref) : nullptr;
  if (!value || value->GetType() != VTYPE_DICTIONARY)
    return false;
  CefRefPtr<CefDictionaryValue> dict = value->GetDictionary();
  if (dict->GetType(kState) != VTYPE_STRING)
    return false;
  const auto state = ShowStateFromString(dict->GetString(kState));
  if (!state)
    return false;
  // Written only after the name has parsed, so a false return leaves both outputs as they were.
  show_state = *state;

  // Bounds are optional: malformed ones are skipped and the state alone still counts as success.
  if (dict->GetType(kBounds) == VTYPE_DICTIONARY) {
    if (const auto stored = BoundsFromDictionary(dict->GetDictionary(kBounds)))
      bounds = KeepInWorkArea(*stored);
  }
  return true;
}

bool SaveWindowRestorePreferences(cef_show_state_t show_state,
                                  const std::optional<CefRect>& bounds) {
  CefRefPtr<CefPreferenceManager> manager = CefPreferenceManager::GetGlobalPreferenceManager();
  if (!manager)
    return false;
  CefString error;
  return manager->SetPreference(kWindowRestorePref, CreateWindowRestoreValue(show_state, bounds),
                                error);
}

}  // namespace client::prefs
