#ifndef CEF_LIBCEF_BROWSER_PAGE_SCRIPT_H_
#define CEF_LIBCEF_BROWSER_PAGE_SCRIPT_H_

#include <string>

namespace cef_internal {

// The binding the framework script sends page messages through (Runtime.addBinding): its
// payload is {"n": name, "a": typed arguments} or {"n": name, "s": Base64 bytes} for a shared
// message, or {"e": event, "v": value} for the framework's own page events.
inline constexpr char kPageBindingName[] = "__cefRendererBinding";

// The framework's own page events.
inline constexpr char kFaviconEvent[] = "favicons";      // value: list of icon URLs
inline constexpr char kFullscreenEvent[] = "fullscreen";  // value: bool
inline constexpr char kTitleEvent[] = "title";            // value: the document's title
// While the accessibility is watched (value: null; from any frame): the page scrolled / its
// content, an input's value or the focus changed.
inline constexpr char kScrollEvent[] = "scroll";
inline constexpr char kAccessibilityChangeEvent[] = "axchange";

// The script run in every frame before the page's own: defines window.__cefRenderer with
// send(name, args), sendShared(name, base64Bytes) and a settable onmessage(name, args, shared);
// reports the main frame's title, icons and full-screen changes, and, while watched, the
// accessibility events of every frame. Arguments map as: string, bool, integer (32-bit) ->
// int, other number -> double, null, array -> list, object -> dictionary,
// {__cef_binary: "<base64>"} -> binary; a shared message reaches onmessage with
// [{__cef_binary: "<base64>"}] and shared true.
const std::string& FrameworkPageScript();

// The start of the expression that hands a message to the page's onmessage; the message's JSON
// (page_message.h) and ")" follow.
inline constexpr char kDeliverToPageCall[] =
    "window.__cefRenderer && window.__cefRenderer.__deliver(";

// The expression that has the framework watch a document that came into a script context
// the framework script already ran in.
std::string WatchDocumentExpression();

// The expression that starts or stops the accessibility events of a frame's document.
std::string WatchAccessibilityExpression(bool watch);

// The expression that mutes or unmutes the page's media.
std::string SetMutedExpression(bool muted);

}  // namespace cef_internal

#endif  // CEF_LIBCEF_BROWSER_PAGE_SCRIPT_H_
