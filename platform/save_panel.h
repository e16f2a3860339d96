#ifndef PLATFORM_SAVE_PANEL_H_
#define PLATFORM_SAVE_PANEL_H_

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A modal dialog in which the user names the file to save to (the NSSavePanel stand-in). Main
// thread only.
class SavePanel {
 public:
  // Called by RunModal in place of showing the panel; returns the path chosen ("" cancels).
  // For tests, so that no panel waits for a person.
  using ModalHandler = std::function<std::string(const SavePanel& panel)>;

  // Installs `handler` for every later RunModal; an empty handler shows panels again.
  static void SetModalHandlerForTesting(ModalHandler handler);

  // The panel's title; empty for the toolkit's own.
  void SetTitle(const std::string& title) { title_ = title; }
  const std::string& Title() const { return title_; }
  // The folder the panel starts in; empty for the working folder.
  void SetDirectory(const std::string& directory) { directory_ = directory; }
  const std::string& Directory() const { return directory_; }
  // The file name the panel proposes.
  void SetNameFieldStringValue(const std::string& name) { name_ = name; }
  const std::string& NameFieldStringValue() const { return name_; }
  // The extensions the file may have, without their dots ("pdf"); empty for any.
  void SetAllowedFileTypes(std::vector<std::string> types) { allowed_file_types_ = std::move(types); }
  const std::vector<std::string>& AllowedFileTypes() const { return allowed_file_types_; }

  // Shows the panel application-modal; the absolute path chosen, empty when cancelled.
  // Posted closures and timers keep running meanwhile.
  std::string RunModal();

 private:
  std::string title_;
  std::string directory_;
  std::string name_;
  std::vector<std::string> allowed_file_types_;
};

}  // namespace platform

#endif  // PLATFORM_SAVE_PANEL_H_
