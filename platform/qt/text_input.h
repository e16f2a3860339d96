#ifndef PLATFORM_QT_TEXT_INPUT_H_
#define PLATFORM_QT_TEXT_INPUT_H_

#include <Qt>
#include <QVariant>

class QInputMethodEvent;
class QWidget;

namespace platform {
class TextInputClient;
}

namespace platform::qt {

// What the input method's `event` does, told to `client`: a commit, then the new
// composition (an empty one takes the composition away).
void DeliverInputMethodEvent(TextInputClient& client, const QInputMethodEvent& event);
// The input method's question `query` about `widget`'s text, answered from `client`: the
// caret rectangle (where the composition's selection shows, in the widget), and that the
// widget takes input methods.
QVariant AnswerInputMethodQuery(TextInputClient& client, Qt::InputMethodQuery query,
                                const QWidget& widget);

}  // namespace platform::qt

#endif  // PLATFORM_QT_TEXT_INPUT_H_
