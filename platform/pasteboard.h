#ifndef PLATFORM_PASTEBOARD_H_
#define PLATFORM_PASTEBOARD_H_

#include <string>

namespace platform {

// The system clipboard (the NSPasteboard stand-in). Main thread only.
class Pasteboard {
 public:
  // The general pasteboard: what copy and paste use.
  static Pasteboard& General();

  Pasteboard(const Pasteboard&) = delete;
  Pasteboard& operator=(const Pasteboard&) = delete;

  // Removes everything the pasteboard holds.
  void ClearContents();

  // Replaces the contents with the UTF-8 text `text`.
  void SetString(const std::string& text);

  // The text the pasteboard holds, UTF-8; "" when it holds none.
  std::string GetString() const;

 private:
  Pasteboard() = default;
};

}  // namespace platform

#endif  // PLATFORM_PASTEBOARD_H_
