// The page bridge of VEK TESSARY: builds window.VEK_native on the framework's
// page primitives (window.__cefRenderer) in every frame, before the page's
// own scripts run.
(function () {
  'use strict';
  const renderer = window.__cefRenderer;
  if (!renderer || window.VEK_native) return;

  const RECORD_BYTES = 16;
  const NOT_TEXT_INPUTS = new Set([
    'button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range',
    'reset', 'submit',
  ]);

  // Argument 1 of "event": the first member other than "event"; a string as
  // it is, any other value as its JSON text.
  function payloadOf(object) {
    const key = Object.keys(object).find((name) => name !== 'event');
    if (key === undefined) return undefined;
    const value = object[key];
    return typeof value === 'string' ? value : JSON.stringify(value);
  }

  // The renderer's test record: the test id (32-bit) at byte 0 and the start
  // time (the page's performance clock, in nanoseconds) at byte 8, padded
  // with zeros to |size| bytes; as Base64.
  function testRecord(testId, size) {
    const bytes = new Uint8Array(Math.max(RECORD_BYTES, Math.floor(size) || 0));
    const view = new DataView(bytes.buffer);
    view.setInt32(0, testId | 0, true);
    view.setBigInt64(8, BigInt(Math.round(performance.now() * 1e6)), true);
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  }

  const native = {
    // Sends "event" with the object's "event" member and its payload.
    emit(object) {
      const args = [];
      if (object !== null && typeof object === 'object' && 'event' in object) {
        args.push(String(object.event));
        const payload = payloadOf(object);
        if (payload !== undefined) args.push(payload);
      }
      renderer.send('event', args);
    },
    // Sends "quit", with the exit code when one is given.
    quit(code) {
      renderer.send('quit', code === undefined ? [] : [code]);
    },
    getVekConfiguration() {
      renderer.send('GetVekConfiguration', []);
    },
    securityUpdate(settingsText) {
      renderer.send('securityUpdate', [String(settingsText)]);
    },
    sendPlatformInfo() {
      renderer.send('sendPlatformInfo', []);
    },
    testSendProcessMessage(testId, size) {
      renderer.send('testSendProcessMessage', [{__cef_binary: testRecord(testId, size)}]);
    },
    testSendSMRProcessMessage(testId, size) {
      renderer.sendShared('testSendSMRProcessMessage', testRecord(testId, size));
    },
    // Set by the page: called with the name and the arguments of every message
    // from the browser ("SetVekConfiguration", "securityUpdate",
    // "AddLogAppender", the test replies as {__cef_binary: Base64}).
    onmessage: null,
  };
  Object.defineProperty(window, 'VEK_native', {value: native, enumerable: true});

  // window.cefQuery and window.cefQueryCancel of the browser's message router: a query goes
  // as "cefQueryMsg" [id, request, persistent], a cancel as "cefQueryCancelMsg" [id]; the
  // answer comes back as "cefQueryMsg" [id, true, response] or [id, false, code, message].
  const queries = new Map();
  let lastQueryId = 0;
  window.cefQuery = (query) => {
    const id = ++lastQueryId;
    queries.set(id, query);
    renderer.send('cefQueryMsg', [id, String(query.request), !!query.persistent]);
    return id;
  };
  window.cefQueryCancel = (id) => {
    if (queries.delete(id)) renderer.send('cefQueryCancelMsg', [id]);
  };
  function answerQuery([id, success, ...answer]) {
    const query = queries.get(id);
    if (!query) return;
    if (!query.persistent || !success) queries.delete(id);
    const callback = success ? query.onSuccess : query.onFailure;
    if (typeof callback === 'function') callback(...answer);
  }

  renderer.onmessage = (name, args) => {
    if (name === 'cefQueryMsg') return answerQuery(args);
    if (typeof native.onmessage === 'function') native.onmessage(name, args);
  };

  function isEditable(node) {
    if (!node || node.nodeType !== Node.ELEMENT_NODE) return false;
    if (node.isContentEditable) return true;
    if (node.disabled || node.readOnly) return false;
    if (node.localName === 'textarea') return true;
    return node.localName === 'input' && !NOT_TEXT_INPUTS.has(node.type);
  }

  // "ClientRenderer.FocusedNodeChanged" whenever focus moves onto or off an
  // editable node.
  let focusedEditable = false;
  function focusMoved(node) {
    const editable = isEditable(node);
    if (editable === focusedEditable) return;
    focusedEditable = editable;
    renderer.send('ClientRenderer.FocusedNodeChanged', [editable]);
  }
  document.addEventListener('focusin', (event) => focusMoved(event.target), true);
  document.addEventListener('focusout', (event) => focusMoved(event.relatedTarget), true);
})();
