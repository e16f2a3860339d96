#ifndef BROWSER_TEXT_INPUT_CLIENT_OSR_MAC_H_
#define BROWSER_TEXT_INPUT_CLIENT_OSR_MAC_H_

#include <optional>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "platform/text_input.h"

namespace client {

// The input-method client of a windowless browser's view: the input method's composition
// and commits become the host's Ime* calls, plain typing its key-down and character events.
// While the view handles a key-down (between the two hooks) what the input method does is
// collected and sent after it. Without a browser nothing is sent. Main thread.
class CefTextInputClientOSRMac : public platform::TextInputClient {
 public:
  // `browser` may be null.
  explicit CefTextInputClientOSRMac(CefRefPtr<CefBrowser> browser);
  CefTextInputClientOSRMac(const CefTextInputClientOSRMac&) = delete;
  CefTextInputClientOSRMac& operator=(const CefTextInputClientOSRMac&) = delete;
  ~CefTextInputClientOSRMac() override;

  // Forgets the browser.
  void Detach();

  // The view's key-down: before the input method sees it, and after, with the key event
  // built from it.
  void HandleKeyEventBeforeTextInputClient();
  void HandleKeyEventAfterTextInputClient(CefKeyEvent key_event);

  // The engine says where the composition lies: its range in the page's text and each
  // character's bounds (logical view pixels).
  void ChangeCompositionRange(const CefRange& range, const std::vector<CefRect>& character_bounds);
  // The two steps of FirstRectForCharacterRange: the character's bounds in the view (none for
  // an index outside the composition), then on screen (none when the browser cannot tell).
  std::optional<platform::Rect> FirstViewRectForCharacterRange(
      const platform::TextRange& range, platform::TextRange* actual_range);
  std::optional<platform::Rect> ScreenRectFromViewRect(const platform::Rect& rect);
  // The input method drops the composition; nothing is sent.
  void CancelComposition();

  bool handling_key_down() const { return handlingKeyDown_; }
  void set_handling_key_down(bool handling) { handlingKeyDown_ = handling; }

  // platform::TextInputClient methods:
  void InsertText(const platform::InputText& text,
                  const platform::TextRange& replacement_range) override;
  void SetMarkedText(const platform::InputText& text, const platform::TextRange& selected_range,
                     const platform::TextRange& replacement_range) override;
  void UnmarkText() override;
  bool HasMarkedText() override { return hasMarkedText_; }
  platform::TextRange MarkedRange() override;
  platform::TextRange SelectedRange() override;
  std::vector<std::string> ValidAttributesForMarkedText() override;
  std::optional<platform::AttributedString> AttributedSubstringForProposedRange(
      const platform::TextRange& range, platform::TextRange* actual_range) override {
    return std::nullopt;
  }
  size_t CharacterIndexForPoint(const platform::Point& screen_point) override {
    return platform::kNotFound;
  }
  // An empty rectangle where the steps give none.
  platform::Rect FirstRectForCharacterRange(const platform::TextRange& range,
                                            platform::TextRange* actual_range) override;
  // Keys that type nothing reach the page as key events after the key-down.
  void DoCommandBySelector(const std::string& selector) override {}

 private:
  // The host to send to; null without a browser.
  CefRefPtr<CefBrowserHost> host() const;
  // The underlines of marked `text`.
  static std::vector<CefCompositionUnderline> UnderlinesOf(const platform::InputText& text);

  platform::TextRange markedRange_;
  CefRange composition_range_;
  std::vector<CefRect> composition_bounds_;
  std::vector<std::string> validAttributesForMarkedText_;
  bool handlingKeyDown_ = false;
  bool hasMarkedText_ = false;
  bool oldHasMarkedText_ = false;
  bool unmarkTextCalled_ = false;
  platform::TextRange selectedRange_;
  std::string textToBeInserted_;
  CefString markedText_;
  std::vector<CefCompositionUnderline> underlines_;
  CefRange setMarkedTextReplacementRange_;
  CefRefPtr<CefBrowser> browser_;
};

// `range` as the engine counts, the invalid range for one that starts nowhere (kNotFound) or
// does not fit.
CefRange ToCefRange(const platform::TextRange& range);
// `color` as 0xAARRGGBB, each component rounded and held within 0..255.
cef_color_t ToArgb(const platform::Color& color);

}  // namespace client

#endif  // BROWSER_TEXT_INPUT_CLIENT_OSR_MAC_H_
