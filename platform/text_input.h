#ifndef PLATFORM_TEXT_INPUT_H_
#define PLATFORM_TEXT_INPUT_H_

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/color.h"
#include "platform/geometry.h"

namespace platform {

class Event;

// No position (NSNotFound).
inline constexpr size_t kNotFound = std::numeric_limits<size_t>::max();

// A range of a text in UTF-16 units (NSRange).
struct TextRange {
  size_t location = kNotFound;
  size_t length = 0;

  size_t End() const { return location + length; }
  bool operator==(const TextRange&) const = default;
};

// The attribute names an input method may set on marked text (validAttributesForMarkedText).
inline constexpr char kUnderlineStyleAttributeName[] = "NSUnderline";
inline constexpr char kUnderlineColorAttributeName[] = "NSUnderlineColor";
inline constexpr char kMarkedClauseSegmentAttributeName[] = "NSMarkedClauseSegment";
inline constexpr char kTextInputReplacementRangeAttributeName[] =
    "NSTextInputReplacementRangeAttributeName";

// The attributes of a run of marked text that an input method sets.
struct TextAttributes {
  // NSUnderlineStyle: 1 single, 2 thick; none when not underlined.
  std::optional<int> underline_style;
  std::optional<Color> underline_color;

  bool operator==(const TextAttributes&) const = default;
};

// Text with runs of attributes (the NSAttributedString stand-in). A value type.
struct AttributedString {
  struct Run {
    TextRange range;
    TextAttributes attributes;
  };

  // UTF-8.
  std::string string;
  // In order and apart; the text outside them has no attributes.
  std::vector<Run> runs;

  // The length in UTF-16 units.
  size_t Length() const;
  // The attributes at `index` and, in `longest_effective_range`, the longest range within
  // `in_range` around it that has the same ones.
  TextAttributes AttributesAtIndex(size_t index, TextRange* longest_effective_range,
                                   const TextRange& in_range) const;
};

// The text an input method hands over: a plain string (UTF-8) or an attributed one.
using InputText = std::variant<std::string, AttributedString>;

// What a view's input method talks to (the NSTextInputClient stand-in). Positions are in
// UTF-16 units; rectangles in screen coordinates. Main thread.
class TextInputClient {
 public:
  // Text typed or committed, in place of `replacement_range` (kNotFound: of the marked text
  // or the selection).
  virtual void InsertText(const InputText& text, const TextRange& replacement_range) = 0;
  // The composition being typed becomes `text`, with `selected_range` of it selected; an
  // empty text takes it away.
  virtual void SetMarkedText(const InputText& text, const TextRange& selected_range,
                             const TextRange& replacement_range) = 0;
  // The composition is taken as it stands.
  virtual void UnmarkText() = 0;
  virtual bool HasMarkedText() = 0;
  // kNotFound locations when there is none.
  virtual TextRange MarkedRange() = 0;
  virtual TextRange SelectedRange() = 0;
  virtual std::vector<std::string> ValidAttributesForMarkedText() = 0;
  virtual std::optional<AttributedString> AttributedSubstringForProposedRange(
      const TextRange& range, TextRange* actual_range) = 0;
  virtual size_t CharacterIndexForPoint(const Point& screen_point) = 0;
  // Where the first line of `range` shows, for the input method's candidate window.
  virtual Rect FirstRectForCharacterRange(const TextRange& range, TextRange* actual_range) = 0;
  // A key that types no text, by its command's name ("insertNewline:", "moveLeft:", ...).
  virtual void DoCommandBySelector(const std::string& selector) = 0;

 protected:
  virtual ~TextInputClient() = default;
};

// Connects a view's TextInputClient to the window system's input methods (the
// NSTextInputContext stand-in): while its view is the first responder, compositions and
// commits of the input method reach the client as they happen. Main thread.
class TextInputContext {
 public:
  // `client` is borrowed for the context's life.
  explicit TextInputContext(TextInputClient* client) : client_(client) {}
  TextInputContext(const TextInputContext&) = delete;
  TextInputContext& operator=(const TextInputContext&) = delete;

  TextInputClient* Client() const { return client_; }

  // A key-down of the view: the text it types goes to the client's InsertText, a key that
  // types none to DoCommandBySelector. False for events that are no key-down.
  bool HandleEvent(const Event& event);
  // The current input method drops its composition without committing it (NSInputManager's
  // markedTextAbandoned:).
  static void AbandonMarkedText();

 private:
  TextInputClient* const client_;
};

}  // namespace platform

#endif  // PLATFORM_TEXT_INPUT_H_
