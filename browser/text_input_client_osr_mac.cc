/*
 * Carries an input method's work on macOS to a windowless browser's host. The two key hooks
 * bracket a key-down: between them InsertText, SetMarkedText and UnmarkText only record into
 * shared members, and the second hook works out from those members which events, commit or
 * composition change to send. Outside the bracket the same three methods call the host at once.
 * ChangeCompositionRange stores the geometry that the rectangle queries read later.
 */
#include "browser/text_input_client_osr_mac.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "include/cef_client.h"
#include "include/cef_render_handler.h"

namespace client {

namespace {

constexpr cef_color_t kOpaqueBlack = 0xFF000000;
// The keypad's Clear key, which types nothing.
constexpr int kKeyCodeKeypadClear = 71;

// The reference points into `text`, so it is good only as long as the caller's argument.
const std::string& PlainTextOf(const platform::InputText& text) {
  if (const auto* attributed = std::get_if<platform::AttributedString>(&text))
    return attributed->string;
  return std::get<std::string>(text);
}

uint32_t ToComponent(float value) {
  // Rounded first, then clamped, so that no component spills into its neighbour's byte when ToArgb
  // shifts it: 0.5 gives 127.5 and so 128, while 1.2 gives 306 and so 255.
  return static_cast<uint32_t>(std::clamp(std::lround(value * 255.0f), 0L, 255L));
}

}  // namespace

CefRange ToCefRange(const platform::TextRange& range) {
  constexpr size_t kLargest = std::numeric_limits<uint32_t>::max();
  // The location is checked before the subtraction so that this cannot wrap, and the length is
  // compared with the room left because adding the two could overflow. From location 10 the
  // longest length that fits is 4294967285.
  if (range.location == platform::kNotFound || range.location >= kLargest ||
      range.length > kLargest - range.location)
    return CefRange::InvalidRange();
  return CefRange(static_cast<uint32_t>(range.location), static_cast<uint32_t>(range.End()));
}

cef_color_t ToArgb(const platform::Color& color) {
  return (ToComponent(color.alpha) << 24) | (ToComponent(color.red) << 16) |
         (ToComponent(color.green) << 8) | ToComponent(color.blue);
}

// Both ranges start empty, so SelectedRange reports nothing until SetMarkedText stores a selection
// with a length.
CefTextInputClientOSRMac::CefTextInputClientOSRMac(CefRefPtr<CefBrowser> browser)
    : markedRange_{0, 0}, selectedRange_{0, 0}, browser_(browser) {}

CefTextInputClientOSRMac::~CefTextInputClientOSRMac() = default;

void CefTextInputClientOSRMac::Detach() {
  // From here on host() is null, which every sending path tests; the composition state is still
  // tracked.
  browser_ = nullptr;
}

CefRefPtr<CefBrowserHost> CefTextInputClientOSRMac::host() const {
  return browser_ ? browser_->GetHost() : nullptr;
}

void CefTextInputClientOSRMac::HandleKeyEventBeforeTextInputClient() {
  // The input method may end the composition during this key, so the earlier state is kept for the
  // second hook to compare with.
  oldHasMarkedText_ = hasMarkedText_;
  handlingKeyDown_ = true;
  textToBeInserted_.clear();
  // Only the text is cleared, not hasMarkedText_: a composition the key leaves untouched stays
  // open, and the empty text keeps the second hook from sending it again.
  markedText_.clear();
  underlines_.clear();
  setMarkedTextReplacementRange_ = CefRange::InvalidRange();
  unmarkTextCalled_ = false;
}

void CefTextInputClientOSRMac::HandleKeyEventAfterTextInputClient(CefKeyEvent key_event) {
  handlingKeyDown_ = false;
  CefRefPtr<CefBrowserHost> browser_host = host();
  // Either state counts, because a key that ends a composition belongs to the input method and
  // must not reach the page as typing too.
  const bool composing = hasMarkedText_ || oldHasMarkedText_;
  // The size is in bytes, so "a" goes out as key events, while a character of two or more bytes is
  // committed below without them. Keys that insert nothing pass here as well.
  if (browser_host && !composing && textToBeInserted_.size() <= 1) {
    key_event.type = KEYEVENT_KEYDOWN;
    browser_host->SendKeyEvent(key_event);
    if ((key_event.modifiers & EVENTFLAG_IS_KEY_PAD) &&
        key_event.native_key_code == kKeyCodeKeypadClear)
      return;
    key_event.type = KEYEVENT_CHAR;
    browser_host->SendKeyEvent(key_event);
  }
  // A text of one byte went out as the key's character.
  const size_t threshold = composing ? 0 : 1;
  // While composing no key event was sent, so even one byte has to be committed. Otherwise one
  // byte is left out, or the character would be typed twice.
  if (browser_host && textToBeInserted_.size() > threshold) {
    browser_host->ImeCommitText(textToBeInserted_, CefRange::InvalidRange(), 0);
    textToBeInserted_.clear();
  }
  // One key can both insert text and begin a new composition, so the commit goes out before the
  // new composition is set.
  if (browser_host && hasMarkedText_ && !markedText_.empty()) {
    browser_host->ImeSetComposition(markedText_, underlines_, setMarkedTextReplacementRange_,
                                    ToCefRange(selectedRange_));
  } else if (browser_host && oldHasMarkedText_ && !hasMarkedText_) {
    // After UnmarkText the composed text stays in the page; a composition emptied by SetMarkedText
    // is dropped instead.
    if (unmarkTextCalled_)
      browser_host->ImeFinishComposingText(false);
    else
      browser_host->ImeCancelComposition();
  }
  setMarkedTextReplacementRange_ = CefRange::InvalidRange();
}

void CefTextInputClientOSRMac::InsertText(const platform::InputText& text,
                                          const platform::TextRange& replacement_range) {
  const std::string& plain = PlainTextOf(text);
  if (handlingKeyDown_) {
    // Appended, as the input method may insert several pieces during one key.
    textToBeInserted_ += plain;
  } else if (CefRefPtr<CefBrowserHost> browser_host = host()) {
    browser_host->ImeCommitText(plain, ToCefRange(replacement_range), 0);
  }
  hasMarkedText_ = false;
}

void CefTextInputClientOSRMac::SetMarkedText(const platform::InputText& text,
                                             const platform::TextRange& selected_range,
                                             const platform::TextRange& replacement_range) {
  selectedRange_ = selected_range;
  markedText_ = PlainTextOf(text);
  // Empty marked text means the composition is gone, as when its last character is deleted; the
  // second hook then sees the change from oldHasMarkedText_.
  hasMarkedText_ = markedText_.length() > 0;
  underlines_ = UnderlinesOf(text);
  if (handlingKeyDown_) {
    setMarkedTextReplacementRange_ = ToCefRange(replacement_range);
  } else if (CefRefPtr<CefBrowserHost> browser_host = host()) {
    browser_host->ImeSetComposition(markedText_, underlines_, ToCefRange(replacement_range),
                                    ToCefRange(selected_range));
  }
}

std::vector<CefCompositionUnderline> CefTextInputClientOSRMac::UnderlinesOf(
    const platform::InputText& text) {
  std::vector<CefCompositionUnderline> underlines;
  const auto* attributed = std::get_if<platform::AttributedString>(&text);
  if (!attributed) {
    // Counted after conversion, in the engine's UTF-16 units and not in bytes: two kanji take six
    // bytes but give a range of 0 to 2.
    const auto length = static_cast<uint32_t>(CefString(std::get<std::string>(text)).length());
    underlines.push_back({CefRange(0, length), kOpaqueBlack, 0, 0, 0});
    return underlines;
  }
  const size_t length = attributed->Length();
  for (size_t index = 0; index < length;) {
    platform::TextRange effective;
    // `effective` receives the extent of the run that shares these attributes, searched from
    // `index` to the end of the string.
    const platform::TextAttributes attributes =
        attributed->AttributesAtIndex(index, &effective, {index, length - index});
    if (attributes.underline_style) {
      underlines.push_back(
          {ToCefRange(effective),
           attributes.underline_color ? ToArgb(*attributes.underline_color) : kOpaqueBlack, 0,
           *attributes.underline_style > 1 ? 1 : 0, 0});
    }
    // Goes on behind the run, and by at least one position, so that an empty run cannot keep the
    // loop from ending.
    index = std::max(effective.End(), index + 1);
  }
  return underlines;
}

void CefTextInputClientOSRMac::UnmarkText() {
  hasMarkedText_ = false;
  markedText_.clear();
  underlines_.clear();
  if (handlingKeyDown_)
    unmarkTextCalled_ = true;
  else if (CefRefPtr<CefBrowserHost> browser_host = host())
    browser_host->ImeFinishComposingText(false);
}

platform::TextRange CefTextInputClientOSRMac::MarkedRange() {
  // The flag decides, since markedRange_ may still hold the place of a composition that has ended.
  return hasMarkedText_ ? markedRange_ : platform::TextRange{platform::kNotFound, 0};
}

platform::TextRange CefTextInputClientOSRMac::SelectedRange() {
  if (selectedRange_.location == platform::kNotFound || selectedRange_.length == 0)
    return {platform::kNotFound, 0};
  return selectedRange_;
}

std::vector<std::string> CefTextInputClientOSRMac::ValidAttributesForMarkedText() {
  if (validAttributesForMarkedText_.empty()) {
    validAttributesForMarkedText_ = {platform::kUnderlineStyleAttributeName,
                                     platform::kUnderlineColorAttributeName,
                                     platform::kMarkedClauseSegmentAttributeName,
                                     platform::kTextInputReplacementRangeAttributeName};
  }
  return validAttributesForMarkedText_;
}

void CefTextInputClientOSRMac::ChangeCompositionRange(
    const CefRange& range, const std::vector<CefRect>& character_bounds) {
  composition_range_ = range;
  // The engine gives two ends, the platform wants a start and a length: 5 to 8 becomes location 5,
  // length 3. `to` must not be below `from`, as the difference is unsigned.
  markedRange_ = {range.from, range.to - range.from};
  composition_bounds_ = character_bounds;
}

std::optional<platform::Rect> CefTextInputClientOSRMac::FirstViewRectForCharacterRange(
    const platform::TextRange& range, platform::TextRange* actual_range) {
  // The bounds are indexed from the composition's start, so with the composition at 10 a location
  // of 12 asks for character 2. kNotFound asks for the first character.
  size_t index =
      range.location == platform::kNotFound ? markedRange_.location : range.location;
  if (index >= markedRange_.location)
    index -= markedRange_.location;
  if (actual_range)
    *actual_range = {index, range.length};
  if (index >= composition_bounds_.size())
    return std::nullopt;
  const CefRect& bounds = composition_bounds_[index];
  return platform::Rect{double(bounds.x), double(bounds.y), double(bounds.width),
                        double(bounds.height)};
}

std::optional<platform::Rect> CefTextInputClientOSRMac::ScreenRectFromViewRect(
    const platform::Rect& rect) {
  CefRefPtr<CefBrowserHost> browser_host = host();
  CefRefPtr<CefClient> cef_client = browser_host ? browser_host->GetClient() : nullptr;
  CefRefPtr<CefRenderHandler> handler = cef_client ? cef_client->GetRenderHandler() : nullptr;
  int screen_x = 0;
  int screen_y = 0;
  if (!handler || !handler->GetScreenPoint(browser_, int(rect.x), int(rect.y), screen_x,
                                           screen_y))
    return std::nullopt;
  // Only the origin is converted; the size stays that of the view.
  return platform::Rect{double(screen_x), double(screen_y), rect.width, rect.height};
}

platform::Rect CefTextInputClientOSRMac::FirstRectForCharacterRange(
    const platform::TextRange& range, platform::TextRange* actual_range) {
  const std::optional<platform::Rect> in_view =
      FirstViewRectForCharacterRange(range, actual_range);
  std::optional<platform::Rect> rect = in_view ? ScreenRectFromViewRect(*in_view) : std::nullopt;
  if (!rect)
    return platform::Rect();
  // Moves the origin up by one height but not past 0: y 100 with height 20 gives 80, y 10 gives 0.
  rect->y = rect->y >= rect->height ? rect->y - rect->height : 0;
  return *rect;
}

void CefTextInputClientOSRMac::CancelComposition() {
  if (!hasMarkedText_)
    return;
  platform::TextInputContext::AbandonMarkedText();
  hasMarkedText_ = false;
}

}  // namespace client
