/*
 * Translates between Qt's text input and a platform text input client. Key presses become inserted
 * text or a command; input method events become inserted text and marked text with underlines and
 * a caret; the input method's queries are answered from the client's ranges. Positions and lengths
 * count UTF-16 units, as Qt's strings do, while the text itself is handed over as UTF-8.
 */
#include "platform/text_input.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>
#include <QWidget>

#include "platform/event.h"
#include "platform/qt/conversions.h"
#include "platform/qt/text_input.h"

namespace platform {

namespace {

bool IsUtf8ContinuationByte(char byte) {
  // Continuation bytes run from 0x80 to 0xBF: their top two bits are 10.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The command of a key that types no text, by the character the key gives (the private-use
// codes are the function keys').
std::string SelectorOf(char16_t character) {
  static const std::map<char16_t, std::string> kSelectors = {
      {u'\r', "insertNewline:"},  {u'\t', "insertTab:"},       {0x1B, "cancelOperation:"},
      {0x7F, "deleteBackward:"},  {0xF728, "deleteForward:"},  {0xF700, "moveUp:"},
      {0xF701, "moveDown:"},      {0xF702, "moveLeft:"},       {0xF703, "moveRight:"},
      {0xF729, "moveToBeginningOfLine:"}, {0xF72B, "moveToEndOfLine:"},
  };
  const auto found = kSelectors.find(character);
  // Characters outside the table, and the 0 that stands for a key without characters, give
  // "noop:", so the client still hears of the key.
  return found == kSelectors.end() ? "noop:" : found->second;
}

bool TypesText(const std::u16string& characters) {
  // A single control or function-key character makes the whole string a command, and so does an
  // empty string.
  return !characters.empty() && std::none_of(characters.begin(), characters.end(), [](char16_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0xF700 && c <= 0xF8FF);
  });
}

}  // namespace

size_t AttributedString::Length() const {
  // UTF-16 units: one per character, two for those beyond the first plane (four UTF-8 bytes).
  size_t length = 0;
  for (char byte : string) {
    // The lead byte alone decides: C3 A9 counts 1, and F0 9F 98 80 counts 2.
    if (!IsUtf8ContinuationByte(byte))
      length += (static_cast<unsigned char>(byte) >= 0xF0) ? 2 : 1;
  }
  return length;
}

TextAttributes AttributedString::AttributesAtIndex(size_t index,
                                                   TextRange* longest_effective_range,
                                                   const TextRange& in_range) const {
  size_t start = in_range.location;
  size_t end = in_range.End();
  TextAttributes attributes;
  // The runs must be sorted by location and must not overlap, because the walk stops at the first
  // run that ends after `index`. With runs 2 to 5 and 8 to 10 in a range of 0 to 12, index 3 gives
  // the first run's attributes over 2 to 5, and index 6 gives default attributes over the gap from
  // 5 to 8.
  for (const Run& run : runs) {
    if (run.range.End() <= index) {
      start = std::max(start, run.range.End());
    } else if (run.range.location > index) {
      end = std::min(end, run.range.location);
      break;
    } else {
      attributes = run.attributes;
      start = std::max(start, run.range.location);
      end = std::min(end, run.range.End());
      break;
    }
  }
  if (longest_effective_range)
    *longest_effective_range = {start, end - start};
  return attributes;
}

bool TextInputContext::HandleEvent(const Event& event) {
  if (event.Type() != EventType::kKeyDown)
    return false;
  const std::string characters = event.Characters();
  // The UTF-16 form serves only to classify the key; the client is given the original string.
  const std::u16string units = qt::ToQString(characters).toStdU16String();
  if (TypesText(units))
    client_->InsertText(characters, TextRange());
  else
    client_->DoCommandBySelector(SelectorOf(units.empty() ? 0 : units.front()));
  return true;
}

void TextInputContext::AbandonMarkedText() {
  // The input method belongs to the Qt application, so without one there is nothing to reset.
  if (QGuiApplication::instance())
    QGuiApplication::inputMethod()->reset();
}

namespace qt {

namespace {

// The composition with the underlines its format attributes give.
AttributedString ToAttributedString(const QInputMethodEvent& event) {
  AttributedString text{ToStdString(event.preeditString()), {}};
  for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
    // Besides covering no text, a negative length would turn into a huge one when converted to
    // size_t below.
    if (attribute.type != QInputMethodEvent::TextFormat || attribute.length <= 0)
      continue;
    const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
    if (format.underlineStyle() == QTextCharFormat::NoUnderline)
      continue;
    TextAttributes attributes;
    // Each Qt style other than NoUnderline becomes 1, so a wavy line and a single one look the
    // same to the client.
    attributes.underline_style = 1;
    if (format.underlineColor().isValid()) {
      const QColor colour = format.underlineColor();
      attributes.underline_color = Color{float(colour.redF()), float(colour.greenF()),
                                         float(colour.blueF()), float(colour.alphaF())};
    }
    text.runs.push_back({{size_t(attribute.start), size_t(attribute.length)}, attributes});
  }
  // Attributes may come in any order, and AttributesAtIndex relies on runs sorted by location.
  std::sort(text.runs.begin(), text.runs.end(), [](const auto& a, const auto& b) {
    return a.range.location < b.range.location;
  });
  return text;
}

// The caret of the composition: its cursor attribute, or its end.
TextRange CaretOf(const QInputMethodEvent& event) {
  for (const QInputMethodEvent::Attribute& attribute : event.attributes()) {
    // A negative start is raised to 0 before the conversion to an unsigned size.
    if (attribute.type == QInputMethodEvent::Cursor)
      return {size_t(std::max(0, attribute.start)), 0};
  }
  return {size_t(event.preeditString().size()), 0};
}

}  // namespace

void DeliverInputMethodEvent(TextInputClient& client, const QInputMethodEvent& event) {
  if (!event.commitString().isEmpty())
    client.InsertText(ToStdString(event.commitString()), TextRange());
  // A new composition replaces the marked text. When both strings are empty the composition was
  // cancelled, and the client is told only if it has marked text. After a commit without a
  // composition no clearing call is made; InsertText is left to deal with the old marked text.
  if (!event.preeditString().isEmpty())
    client.SetMarkedText(ToAttributedString(event), CaretOf(event), TextRange());
  else if (client.HasMarkedText() && event.commitString().isEmpty())
    client.SetMarkedText(std::string(), TextRange{0, 0}, TextRange());
}

QVariant AnswerInputMethodQuery(TextInputClient& client, Qt::InputMethodQuery query,
                                const QWidget& widget) {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle: {
      TextRange range = client.SelectedRange();
      // A client without a selection reports kNotFound; the composition then gives the place for
      // the caret.
      if (range.location == kNotFound)
        range = client.MarkedRange();
      // The client answers in screen coordinates, whereas Qt expects the rectangle relative to the
      // widget.
      const QRect on_screen = ToQtScreenRect(client.FirstRectForCharacterRange(range, nullptr));
      return QRect(widget.mapFromGlobal(on_screen.topLeft()), on_screen.size());
    }
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
      // The surrounding text is reported as empty below, and 0 is the only position that fits an
      // empty text.
      return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection:
      return QString();
    default:
      return QVariant();
  }
}

}  // namespace qt
}  // namespace platform
