/*
 * Supplies the script that gives a page its window.__cefRenderer object, and builds the
 * expressions that call into that object later. The script has to run first in a script context:
 * it takes the binding, deletes the global and keeps the function in its closure, so what it sends
 * to the browser goes through its own post function. Each expression begins with a check of
 * window.__cefRenderer and does nothing in a context where the script did not install the object.
 * State such as muted belongs to one script context and starts over in a new one.
 */
#include "libcef/browser/page_script.h"

namespace cef_internal {
namespace {

// The early return keeps a second run from adding listeners twice. encode writes a value as a
// [tag, value] pair: 5 becomes ["i",5], 2147483648 is past the 32-bit range and becomes
// ["d",2147483648], and NaN becomes ["d","NaN"] because JSON has no NaN; decode turns that text
// back with Number. Muting changes the media elements present now, and the play listener catches
// those that start later; it captures because play events do not bubble. Each accessibility report
// has its own pending flag, so ten scrolls before a painted frame post one event.
constexpr char kScript[] = R"JS((function() {
  'use strict';
  if (window.__cefRenderer) return;
  const binding = window.__cefRendererBinding;
  if (typeof binding !== 'function') return;
  try { delete window.__cefRendererBinding; } catch (e) {}
  const post = (payload) => binding(JSON.stringify(payload));

  function encode(value) {
    if (value === null || value === undefined) return ['n', null];
    switch (typeof value) {
      case 'boolean': return ['b', value];
      case 'string': return ['s', value];
      case 'number':
        if (Number.isInteger(value) && value >= -2147483648 && value <= 2147483647)
          return ['i', value];
        return ['d', Number.isFinite(value) ? value : String(value)];
      case 'object':
        if (Array.isArray(value)) return ['l', value.map(encode)];
        if (typeof value.__cef_binary === 'string') return ['x', value.__cef_binary];
        const members = {};
        for (const key of Object.keys(value)) members[key] = encode(value[key]);
        return ['o', members];
      default: return ['n', null];
    }
  }

  function decode(typed) {
    const [tag, value] = typed;
    switch (tag) {
      case 'd': return typeof value === 'number' ? value : Number(value);
      case 'x': return {__cef_binary: value};
      case 'l': return value.map(decode);
      case 'o': {
        const members = {};
        for (const key of Object.keys(value)) members[key] = decode(value[key]);
        return members;
      }
      default: return value;
    }
  }

  let muted = false;
  const renderer = {
    send(name, args) {
      post({n: String(name), a: Array.from(args || [], encode)});
    },
    sendShared(name, base64Bytes) {
      post({n: String(name), s: String(base64Bytes)});
    },
    onmessage: null,
  };
  Object.defineProperty(renderer, '__deliver', {value(message) {
    if (typeof renderer.onmessage !== 'function') return;
    if (message.s !== undefined)
      renderer.onmessage(message.n, [{__cef_binary: message.s}], true);
    else
      renderer.onmessage(message.n, message.a.map(decode), false);
  }});
  Object.defineProperty(renderer, '__setMuted', {value(value) {
    muted = value;
    document.querySelectorAll('audio, video').forEach((media) => { media.muted = value; });
  }});
  Object.defineProperty(window, '__cefRenderer', {value: renderer});


  // While the browser reports the page's accessibility: its scrolls (of the document or an
  // element in it) and its changes (DOM, input, focus), each at most once a painted frame.
  let watchingAccessibility = false;
  const reportOncePerFrame = (event) => {
    let pending = false;
    return () => {
      if (!watchingAccessibility || pending) return;
      pending = true;
      requestAnimationFrame(() => {
        pending = false;
        post({e: event, v: null});
      });
    };
  };
  const reportScroll = reportOncePerFrame('scroll');
  const reportChange = reportOncePerFrame('axchange');
  const changes = new MutationObserver(reportChange);
  addEventListener('scroll', reportScroll, {capture: true, passive: true});
  for (const type of ['input', 'change', 'focusin', 'focusout'])
    addEventListener(type, reportChange, {capture: true, passive: true});
  Object.defineProperty(renderer, '__watchAccessibility', {value(value) {
    watchingAccessibility = value;
    changes.disconnect();
    if (value) {
      changes.observe(document, {subtree: true, childList: true, characterData: true,
                                 attributes: true});
      reportChange();
    }
  }});

  document.addEventListener('play', (event) => {
    if (muted && event.target && 'muted' in event.target) event.target.muted = true;
  }, true);

  // The main frame's title, icons and full screen, watched per document: a popup's first
  // navigation keeps its window and script context but brings a new document.
  const watched = new WeakSet();
  function watchDocument() {
    if (window !== window.top || watched.has(document)) return;
    const watchedDocument = document;
    watched.add(watchedDocument);
    let title = null;
    const reportTitle = () => {
      if (watchedDocument.title === title) return;
      title = watchedDocument.title;
      post({e: 'title', v: title});
    };
    const reportIcons = () => {
      const icons = Array.from(watchedDocument.querySelectorAll('link[rel~="icon" i]'),
                               (link) => link.href).filter((href) => href);
      if (icons.length === 0 && /^https?:$/.test(location.protocol))
        icons.push(location.origin + '/favicon.ico');
      post({e: 'favicons', v: icons});
    };
    new MutationObserver(reportTitle).observe(watchedDocument, {subtree: true, childList: true,
                                                                characterData: true});
    watchedDocument.addEventListener('fullscreenchange', () => {
      post({e: 'fullscreen', v: watchedDocument.fullscreenElement !== null});
    });
    const loaded = () => { reportTitle(); reportIcons(); };
    if (watchedDocument.readyState === 'loading')
      watchedDocument.addEventListener('DOMContentLoaded', loaded);
    else
      loaded();
  }
  Object.defineProperty(renderer, '__watchDocument', {value: watchDocument});
  watchDocument();
})();
)JS";

}  // namespace

// The string is made on the first call and never freed, so the reference stays valid until the
// process ends, even while other static objects are being destroyed.
const std::string& FrameworkPageScript() {
  static const std::string* script = new std::string(kScript);
  return *script;
}

// The script's early return would stop a second run in a kept context, so this calls the watcher
// directly. Calling it again for the same document does nothing, as the script remembers watched
// documents in a WeakSet; in a frame other than the top one it does nothing either.
std::string WatchDocumentExpression() {
  return "window.__cefRenderer && window.__cefRenderer.__watchDocument()";
}

// With true, the script observes the document afresh and asks for one change report, so the
// browser hears from the page without waiting for it to change. With false, the observer is
// disconnected, while the scroll and input listeners stay in place but post nothing.
std::string WatchAccessibilityExpression(bool watch) {
  return std::string("window.__cefRenderer && window.__cefRenderer.__watchAccessibility(") +
         (watch ? "true" : "false") + ")";
}

// The expression reaches the media of the one document it is evaluated in, so each frame needs its
// own call.
std::string SetMutedExpression(bool muted) {
  return std::string("window.__cefRenderer && window.__cefRenderer.__setMuted(") +
         (muted ? "true" : "false") + ")";
}

}  // namespace cef_internal
