// The extension utilities' string work: which paths are internal, their resource paths, and
// the popup URL and icon path read from a manifest.
#include <gtest/gtest.h>

#include <string>

#include "common/extension_util.h"
#include "include/cef_path_util.h"
#include "include/cef_values.h"
#include "tests/windows/browser_doubles.h"
#include "tests/windows/window_test_support.h"

namespace {

namespace extension_util = client::extension_util;
using testing::Return;

// The check is an EXPECT because a fatal assertion cannot stand in a function that returns a
// value; a failed lookup is recorded and the test goes on.
std::string ResourcesFolder() {
  CefString folder;
  EXPECT_TRUE(CefGetPath(PK_DIR_RESOURCES, folder));
  return folder.ToString();
}

class ExtensionUtilTest : public WindowTest {};

// One row of the path table. With `in_resources` the test puts the resources folder and a slash
// before `path`, otherwise it passes `path` as written, so "set_page_color" is tried both as an
// absolute and as a relative path.
struct PathCase {
  const char* name;
  // Relative to the resources folder when `in_resources`.
  std::string path;
  bool in_resources;
  bool internal;
  // The resource path of an internal path.
  std::string resource_path;
};

TEST_F(ExtensionUtilTest, InternalPathsAndTheirResourcePaths) {
  const std::string resources = ResourcesFolder();
  // The rows mark the edges of the match. "set_page_colors" shows that a shared beginning is not
  // enough, and "other/set_page_color" that the name must come first. Dot segments count by where
  // they lead: "set_page_color/./a/../icon.png" comes down to "set_page_color/icon.png" and stays
  // inside, while "set_page_color/../../secret" ends above the folder.
  const PathCase cases[] = {
      {"the folder", "set_page_color", true, true, "extensions/set_page_color"},
      {"a file", "set_page_color/popup.html", true, true, "extensions/set_page_color/popup.html"},
      {"relative", "set_page_color", false, true, "extensions/set_page_color"},
      {"relative file", "set_page_color/icon.png", false, true,
       "extensions/set_page_color/icon.png"},
      {"a longer name", "set_page_colors", true, false, ""},
      {"another extension", "other/set_page_color", true, false, ""},
      {"outside the resources", "/tmp/set_page_color", false, false, ""},
      {"dot segments inside", "set_page_color/./a/../icon.png", true, true,
       "extensions/set_page_color/icon.png"},
      {"climbing out", "set_page_color/../../secret", true, false, ""},
      {"climbing out relative", "set_page_color/../../etc/passwd", false, false, ""},
      {"climbing back in", "set_page_color/../set_page_color/popup.html", true, true,
       "extensions/set_page_color/popup.html"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.in_resources ? resources + "/" + c.path : c.path;
    EXPECT_EQ(extension_util::IsInternalExtension(path), c.internal);
    // Starts as the opposite of the expected answer, so a call that never writes the flag fails
    // the check.
    bool internal = !c.internal;
    const std::string resource_path = extension_util::GetExtensionResourcePath(path, &internal);
    EXPECT_EQ(internal, c.internal);
    // A path that is not internal comes back unchanged, which is why those rows leave
    // `resource_path` unfilled.
    EXPECT_EQ(resource_path, c.internal ? c.resource_path : path);
    // The flag is optional: null is accepted and does not change the result.
    EXPECT_EQ(extension_util::GetExtensionResourcePath(path, nullptr), resource_path);
  }
}

// An extension in `path` whose browser action holds `members` (none when null).
CefRefPtr<testing::NiceMock<MockExtension>> ExtensionWithAction(
    const std::string& path, std::initializer_list<std::pair<const char*, const char*>> members,
    bool with_action = true) {
  CefRefPtr<testing::NiceMock<MockExtension>> extension = MakeExtension("abcdef", nullptr);
  CefRefPtr<CefDictionaryValue> manifest = CefDictionaryValue::Create();
  if (with_action) {
    CefRefPtr<CefDictionaryValue> action = CefDictionaryValue::Create();
    for (const auto& [key, value] : members)
      action->SetString(key, value);
    manifest->SetDictionary("browser_action", action);
  }
  // The action keeps a reference to the manifest, so it lives as long as the mock. Defaults and
  // not expectations, because the utilities may read these as often as they like.
  ON_CALL(*extension, GetManifest()).WillByDefault(Return(manifest));
  ON_CALL(*extension, GetPath()).WillByDefault(Return(CefString(path)));
  return extension;
}

TEST_F(ExtensionUtilTest, PopupURLAndIconPathComeFromTheBrowserAction) {
  const std::string internal_folder = ResourcesFolder() + "/set_page_color";
  // The URL joins the id "abcdef" with the popup's name, while the icon is looked up by the
  // folder, which here is internal and so gives a resource path.
  auto internal = ExtensionWithAction(
      internal_folder, {{"default_popup", "popup.html"}, {"default_icon", "icon.png"}});
  EXPECT_EQ(extension_util::GetExtensionURL(internal), "chrome-extension://abcdef/popup.html");
  bool is_internal = false;
  EXPECT_EQ(extension_util::GetExtensionIconPath(internal, &is_internal),
            "extensions/set_page_color/icon.png");
  EXPECT_TRUE(is_internal);

  // The icon's leading slash must not be doubled: "/opt/ext" and "/images/icon.png" join with one
  // slash. `is_internal` is still true from the call above, so the false below shows that it was
  // written.
  auto outside = ExtensionWithAction("/opt/ext", {{"default_icon", "/images/icon.png"}});
  EXPECT_EQ(extension_util::GetExtensionIconPath(outside, &is_internal), "/opt/ext/images/icon.png");
  EXPECT_FALSE(is_internal);

  // Nothing named: no URL, no icon, and the flag is left as it was.
  for (auto extension : {ExtensionWithAction("/opt/ext", {{"default_popup", ""}}),
                         ExtensionWithAction("/opt/ext", {}, false)}) {
    EXPECT_EQ(extension_util::GetExtensionURL(extension), "");
    // True is the wrong answer for "/opt/ext", so a call that wrote the flag would show.
    bool untouched = true;
    EXPECT_EQ(extension_util::GetExtensionIconPath(extension, &untouched), "");
    EXPECT_TRUE(untouched);
  }
}

}  // namespace
