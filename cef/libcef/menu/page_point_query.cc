/*
 * Finds the node under a point of a page through a chain of DevTools requests and turns it into
 * plain facts. Each step needs the reply before it: the location gives a backend node id,
 * resolving that gives an object id, and a script function called on the object describes it. Any
 * failing step ends the chain with an empty PagePoint, so the caller gets an answer in that case
 * as well.
 */
#include "libcef/menu/page_point_query.h"

#include <map>
#include <memory>

#include "libcef/devtools/connection.h"
#include "libcef/devtools/protocol/protocol.h"

namespace cef_internal {

namespace {

namespace protocol = cef_engine::protocol;

// Runs with the node as `this`, in its document.
constexpr char kDescribeNode[] = R"JS(function() {
  const element = this.nodeType === Node.ELEMENT_NODE ? this : this.parentElement;
  const doc = this.ownerDocument || document;
  const link = element && element.closest('a[href], area[href]');
  const media = element && element.closest('img, video, audio, canvas');
  let selection = '';
  let editable = false;
  const field = element && element.closest('input, textarea');
  if (field) {
    editable = !field.readOnly && !field.disabled;
    try {
      selection = field.value.substring(field.selectionStart, field.selectionEnd);
    } catch (e) {}
  } else if (element) {
    editable = element.isContentEditable;
  }
  if (!selection && doc.defaultView)
    selection = String(doc.defaultView.getSelection() || '');
  return {
    link: link ? String(link.href) : '',
    source: media ? String(media.currentSrc || media.src || '') : '',
    media: media ? media.tagName.toLowerCase() : '',
    selection: selection,
    editable: !!editable,
    url: doc.URL,
  };
})JS";

// The keys are lower case because kDescribeNode lowers the tag name. An empty tag, sent when the
// node is not inside a media element, gives CM_MEDIATYPE_NONE.
cef_context_menu_media_type_t MediaTypeOf(const std::string& tag) {
  static const std::map<std::string, cef_context_menu_media_type_t> kTypes = {
      {"img", CM_MEDIATYPE_IMAGE},
      {"video", CM_MEDIATYPE_VIDEO},
      {"audio", CM_MEDIATYPE_AUDIO},
      {"canvas", CM_MEDIATYPE_CANVAS},
  };
  const auto found = kTypes.find(tag);
  return found == kTypes.end() ? CM_MEDIATYPE_NONE : found->second;
}

// The key names must match those of the object that kDescribeNode returns; a missing key reads as
// an empty string or false.
PagePoint PointOf(const Json::Value& description, const std::string& frame_id) {
  PagePoint point;
  point.frame_id = frame_id;
  point.document_url = description["url"].asString();
  point.facts.link_url = description["link"].asString();
  point.facts.source_url = description["source"].asString();
  point.facts.media_type = MediaTypeOf(description["media"].asString());
  // Inside an input or textarea the selected part of its value comes first, and the document's
  // selection is used when that is empty. The value "hello" with the range 1 to 3 gives "el".
  point.facts.selection_text = description["selection"].asString();
  point.facts.editable = description["editable"].asBool();
  return point;
}

}  // namespace

void QueryPagePoint(cef_engine::devtools::Connection* connection,
                    const std::string& session_id,
                    int x,
                    int y,
                    std::function<void(PagePoint point)> done) {
  // The nested handlers share one function through this pointer instead of each copying it with
  // all it has captured.
  auto answer = std::make_shared<std::function<void(PagePoint)>>(std::move(done));
  // The handlers use the raw connection pointer to send the next request, so the connection must
  // still exist when a reply is handled. The options make a hit inside a text field's built-in
  // parts count as the field, and let elements with pointer-events none be found too.
  connection->Send(
      protocol::dom::GetNodeForLocation{
          .x = x, .y = y, .include_user_agent_shadow_dom = false, .ignore_pointer_events_none = true},
      session_id, [connection, session_id, answer](const auto& located) {
        if (!located.ok())
          return (*answer)(PagePoint());
        const std::string frame_id = located.result.frame_id;
        connection->Send(
            protocol::dom::ResolveNode{.backend_node_id = located.result.backend_node_id},
            session_id, [connection, session_id, answer, frame_id](const auto& resolved) {
              // A successful reply may still lack an object id, and without one there is nothing
              // to call the function on.
              if (!resolved.ok() || !resolved.result.object.object_id)
                return (*answer)(PagePoint());
              const std::string object_id = *resolved.result.object.object_id;
              // Returning by value brings the description back as JSON, not as a second remote
              // object that would need releasing.
              connection->Send(
                  protocol::runtime::CallFunctionOn{.function_declaration = kDescribeNode,
                                                    .object_id = object_id,
                                                    .return_by_value = true},
                  session_id, [connection, session_id, answer, frame_id, object_id](const auto& called) {
                    // Sent before the result is checked, so the page's object is released on the
                    // failure path too. Nothing waits for the reply.
                    connection->Send(protocol::runtime::ReleaseObject{.object_id = object_id},
                                     session_id);
                    // An exception thrown by the script comes in a reply that is otherwise
                    // successful, so ok() alone is not enough.
                    if (!called.ok() || called.result.exception_details ||
                        !called.result.result.value) {
                      return (*answer)(PagePoint());
                    }
                    (*answer)(PointOf(*called.result.result.value, frame_id));
                  });
            });
      });
}

}  // namespace cef_internal
