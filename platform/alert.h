#ifndef PLATFORM_ALERT_H_
#define PLATFORM_ALERT_H_

#include <functional>
#include <string>
#include <vector>

namespace platform {

// NSAlertStyle.
enum class AlertStyle { kWarning = 0, kInformational = 1, kCritical = 2 };

// What RunModal returns for the first, second and third button (NSModalResponse); the
// n-th button returns kAlertFirstButtonReturn + n - 1.
inline constexpr int kAlertFirstButtonReturn = 1000;
inline constexpr int kAlertSecondButtonReturn = 1001;
inline constexpr int kAlertThirdButtonReturn = 1002;

// A modal alert with a message, an informative text and buttons (the NSAlert stand-in).
// Main thread only.
class Alert {
 public:
  // Called by RunModal in place of showing an alert; returns the button's response. For
  // tests, so that no alert waits for a person.
  using ModalHandler = std::function<int(const Alert& alert)>;

  // Installs `handler` for every later RunModal; an empty handler shows alerts again.
  static void SetModalHandlerForTesting(ModalHandler handler);

  // An alert with no texts, the warning style and no buttons yet.
  Alert();
  ~Alert();

  // The bold first line of the alert.
  void SetMessageText(const std::string& text);
  // The explanation under the message.
  void SetInformativeText(const std::string& text);
  // The icon: warning (the default), informational or critical.
  void SetAlertStyle(AlertStyle style);
  // The title of the alert's window; empty by default.
  void SetWindowTitle(const std::string& title);

  // Appends a button. The first one is the default button (Return); one titled "Cancel", or
  // the only one, also answers Escape.
  void AddButton(const std::string& title);

  // What the setters above set.
  const std::string& MessageText() const { return message_text_; }
  const std::string& InformativeText() const { return informative_text_; }
  AlertStyle Style() const { return style_; }
  const std::string& WindowTitle() const { return window_title_; }
  // The buttons in order; "OK" alone when none were added.
  std::vector<std::string> ButtonTitles() const;

  // Shows the alert application-modal and returns when a button is pressed: the button's
  // response (kAlertFirstButtonReturn for the first). Posted closures and timers keep
  // running meanwhile.
  int RunModal();

 private:
  std::string message_text_;
  std::string informative_text_;
  AlertStyle style_ = AlertStyle::kWarning;
  std::string window_title_;
  std::vector<std::string> button_titles_;
};

}  // namespace platform

#endif  // PLATFORM_ALERT_H_
