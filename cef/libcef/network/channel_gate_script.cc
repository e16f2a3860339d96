/*
 * Holds the JavaScript that makes WebSocket, WebSocketStream, WebTransport and RTCPeerConnection
 * wait for the browser's decision, and builds the expression that delivers it. The script replaces
 * these constructors; their objects pass a URL and an answer function to gate(), which stores the
 * function in `pending` under a fresh random id and sends id, kind and URL through the binding.
 * ChannelGate later evaluates ChannelAnswerExpression in the same context, which takes the
 * function out of `pending` and runs it. The script must run after the binding is added and before
 * the page's own scripts.
 */
#include "libcef/network/channel_gate_script.h"

namespace cef_internal {
namespace {

// Only what the script took before the page's scripts ran is used where the page could change
// the outcome: a refused channel is never opened, the answers cannot be reached, and the
// engine is never handed an ICE server list the page can add to while it is read.
constexpr char kScript[] = R"JS((function() {
  'use strict';
  const global = globalThis;
  const ask = global.__cefChannelGate;
  if (typeof ask !== 'function' || Object.getOwnPropertyDescriptor(global, '__cefChannelAnswer'))
    return;
  try { delete global.__cefChannelGate; } catch (e) {}

  const apply = Reflect.apply;
  const construct = Reflect.construct;
  const defineProperty = Object.defineProperty;
  const create = Object.create;
  const iteratorSymbol = Symbol.iterator;
  const PromiseType = Promise;
  const DOMExceptionType = DOMException;
  const TypeErrorType = TypeError;
  const EventType = Event;
  const EventTargetType = EventTarget;
  const ReadableStreamType = global.ReadableStream;
  const WritableStreamType = global.WritableStream;
  const WeakMapType = WeakMap;
  const weakMapGet = WeakMap.prototype.get;
  const weakMapSet = WeakMap.prototype.set;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const later = global.setTimeout;
  const randomValues = crypto.getRandomValues;
  const cryptoObject = crypto;
  const Uint32ArrayType = Uint32Array;
  const URLType = URL;
  const hrefOf = Object.getOwnPropertyDescriptor(URL.prototype, 'href').get;
  const locationObject = global.location;
  const locationHref = (Object.getOwnPropertyDescriptor(locationObject, 'href') ||
      Object.getOwnPropertyDescriptor(Object.getPrototypeOf(locationObject), 'href')).get;

  // Answers by id; the ids are random and known only to this script and the browser.
  const pending = create(null);
  function gate(kind, url, answer) {
    const values = apply(randomValues, cryptoObject, [new Uint32ArrayType(4)]);
    const id = values[0] + '-' + values[1] + '-' + values[2] + '-' + values[3];
    pending[id] = answer;
    ask(id + '\n' + kind + '\n' + url);
  }
  defineProperty(global, '__cefChannelAnswer', {value: function(id, allowed) {
    const answer = pending[id];
    if (typeof answer !== 'function') return;
    delete pending[id];
    answer(allowed === true);
  }});

  function resolve(url) {
    const text = '' + url;
    let parsed;
    try {
      parsed = new URLType(text, apply(locationHref, locationObject, []));
    } catch (e) {
      throw new DOMExceptionType("The URL '" + text + "' is invalid.", 'SyntaxError');
    }
    return apply(hrefOf, parsed, []);
  }
  function deferred() {
    let resolved, rejected;
    const promise = new PromiseType((resolve, reject) => {
      resolved = resolve;
      rejected = reject;
    });
    return {promise: promise, resolve: resolved, reject: rejected};
  }
  function refusal() {
    return new DOMExceptionType('The connection was refused.', 'NetworkError');
  }
  function argumentsOf(first, second) {
    return second === undefined ? [first] : [first, second];
  }
  function install(name, value) {
    defineProperty(global, name, {value: value, writable: true, configurable: true});
  }
  function tag(type, name) {
    defineProperty(type.prototype, Symbol.toStringTag, {value: name, configurable: true});
  }

  const NativeWebSocket = global.WebSocket;
  if (NativeWebSocket) {
    const CONNECTING = 0, CLOSED = 3;
    class WebSocket extends EventTargetType {
      #url; #socket = null; #state = CONNECTING; #binaryType = 'blob'; #handlers = create(null);
      constructor(url, protocols) {
        super();
        this.#url = resolve(url);
        gate('websocket', this.#url, (allowed) => this.#open(allowed, protocols));
      }
      #open(allowed, protocols) {
        if (this.#state === CLOSED) return;
        let socket = null;
        if (allowed) {
          try {
            socket = construct(NativeWebSocket, argumentsOf(this.#url, protocols));
          } catch (e) {}
        }
        if (!socket) return this.#fail();
        socket.binaryType = this.#binaryType;
        this.#socket = socket;
        socket.onopen = () => this.#emit(new EventType('open'));
        socket.onerror = () => this.#emit(new EventType('error'));
        socket.onmessage = (event) => this.#emit(new MessageEvent('message', {
            data: event.data, origin: event.origin}));
        socket.onclose = (event) => this.#emit(new CloseEvent('close', {
            code: event.code, reason: event.reason, wasClean: event.wasClean}));
      }
      #fail() {
        this.#state = CLOSED;
        this.#emit(new EventType('error'));
        this.#emit(new CloseEvent('close', {code: 1006, reason: '', wasClean: false}));
      }
      #emit(event) {
        apply(dispatch, this, [event]);
        const handler = this.#handlers[event.type];
        if (typeof handler === 'function') apply(handler, this, [event]);
      }
      get url() { return this.#url; }
      get readyState() { return this.#socket ? this.#socket.readyState : this.#state; }
      get bufferedAmount() { return this.#socket ? this.#socket.bufferedAmount : 0; }
      get extensions() { return this.#socket ? this.#socket.extensions : ''; }
      get protocol() { return this.#socket ? this.#socket.protocol : ''; }
      get binaryType() { return this.#binaryType; }
      set binaryType(type) {
        if (type !== 'blob' && type !== 'arraybuffer') return;
        this.#binaryType = type;
        if (this.#socket) this.#socket.binaryType = type;
      }
      get onopen() { return this.#handlers.open || null; }
      set onopen(handler) { this.#handlers.open = handler; }
      get onmessage() { return this.#handlers.message || null; }
      set onmessage(handler) { this.#handlers.message = handler; }
      get onerror() { return this.#handlers.error || null; }
      set onerror(handler) { this.#handlers.error = handler; }
      get onclose() { return this.#handlers.close || null; }
      set onclose(handler) { this.#handlers.close = handler; }
      send(data) {
        if (!this.#socket || this.#socket.readyState === CONNECTING) {
          throw new DOMExceptionType("Failed to execute 'send' on 'WebSocket': Still in " +
                                     'CONNECTING state.', 'InvalidStateError');
        }
        this.#socket.send(data);
      }
      close(code, reason) {
        if (this.#socket) {
          if (code === undefined) return this.#socket.close();
          return reason === undefined ? this.#socket.close(code) : this.#socket.close(code, reason);
        }
        if (this.#state !== CONNECTING) return;
        this.#state = CLOSED;
        apply(later, global, [() => this.#fail(), 0]);
      }
    }
    ['CONNECTING', 'OPEN', 'CLOSING', 'CLOSED'].forEach((name, value) => {
      defineProperty(WebSocket, name, {value: value, enumerable: true});
      defineProperty(WebSocket.prototype, name, {value: value, enumerable: true});
    });
    tag(WebSocket, 'WebSocket');
    install('WebSocket', WebSocket);
  }

  const NativeStream = global.WebSocketStream;
  if (NativeStream) {
    class WebSocketStream {
      #url; #stream = null; #closing = false; #opened = deferred(); #closed = deferred();
      constructor(url, options) {
        this.#url = resolve(url);
        gate('websocket', this.#url, (allowed) => {
          if (allowed && !this.#closing) {
            try {
              this.#stream = construct(NativeStream, argumentsOf(this.#url, options));
            } catch (e) {}
          }
          if (!this.#stream) {
            const error = refusal();
            this.#opened.reject(error);
            this.#closed.reject(error);
            return;
          }
          this.#opened.resolve(this.#stream.opened);
          this.#closed.resolve(this.#stream.closed);
        });
      }
      get url() { return this.#url; }
      get opened() { return this.#opened.promise; }
      get closed() { return this.#closed.promise; }
      close(info) {
        if (this.#stream) return this.#stream.close(info);
        this.#closing = true;
      }
    }
    tag(WebSocketStream, 'WebSocketStream');
    install('WebSocketStream', WebSocketStream);
  }

  const NativeTransport = global.WebTransport;
  if (NativeTransport) {
    class WebTransport {
      #transport = null; #decided = false; #closing = false; #waiting = create(null); #count = 0;
      #ready = deferred(); #closed = deferred(); #draining = deferred();
      #datagrams = null; #bidirectional = null; #unidirectional = null;
      constructor(url, options) {
        const href = resolve(url);
        gate('webtransport', href, (allowed) => {
          if (allowed && !this.#closing) {
            try {
              this.#transport = construct(NativeTransport, argumentsOf(href, options));
            } catch (e) {}
          }
          const transport = this.#transport;
          if (transport) {
            this.#ready.resolve(transport.ready);
            this.#closed.resolve(transport.closed);
            this.#draining.resolve(transport.draining);
          } else {
            const error = refusal();
            this.#ready.reject(error);
            this.#closed.reject(error);
          }
          this.#decided = true;
          for (let i = 0; i < this.#count; ++i) this.#waiting[i]();
        });
      }
      // Runs work(transport) once the session is open; rejects when it was refused.
      #whenOpen(work) {
        return new PromiseType((resolve, reject) => {
          const run = () => {
            if (!this.#transport) return reject(refusal());
            try { resolve(work(this.#transport)); } catch (e) { reject(e); }
          };
          if (this.#decided) run(); else this.#waiting[this.#count++] = run;
        });
      }
      #readable(pick) {
        let reader = null;
        return new ReadableStreamType({pull: (controller) => this.#whenOpen((transport) => {
          reader = reader || pick(transport).getReader();
          return reader.read().then((result) => {
            if (result.done) controller.close(); else controller.enqueue(result.value);
          });
        })});
      }
      #writable(pick) {
        let writer = null;
        const open = (transport) => writer || (writer = pick(transport).getWriter());
        return new WritableStreamType({
          write: (chunk) => this.#whenOpen((transport) => open(transport).write(chunk)),
          close: () => this.#whenOpen((transport) => open(transport).close()),
        });
      }
      get ready() { return this.#ready.promise; }
      get closed() { return this.#closed.promise; }
      get draining() { return this.#draining.promise; }
      get reliability() { return this.#transport ? this.#transport.reliability : 'pending'; }
      get congestionControl() {
        return this.#transport ? this.#transport.congestionControl : 'default';
      }
      get datagrams() {
        return this.#datagrams || (this.#datagrams = {
          readable: this.#readable((transport) => transport.datagrams.readable),
          writable: this.#writable((transport) => transport.datagrams.writable),
        });
      }
      get incomingBidirectionalStreams() {
        return this.#bidirectional || (this.#bidirectional =
            this.#readable((transport) => transport.incomingBidirectionalStreams));
      }
      get incomingUnidirectionalStreams() {
        return this.#unidirectional || (this.#unidirectional =
            this.#readable((transport) => transport.incomingUnidirectionalStreams));
      }
      createBidirectionalStream(options) {
        return this.#whenOpen((transport) => transport.createBidirectionalStream(options));
      }
      createUnidirectionalStream(options) {
        return this.#whenOpen((transport) => transport.createUnidirectionalStream(options));
      }
      getStats() { return this.#whenOpen((transport) => transport.getStats()); }
      close(info) {
        if (this.#transport) return this.#transport.close(info);
        this.#closing = true;
      }
    }
    tag(WebTransport, 'WebTransport');
    install('WebTransport', WebTransport);
  }

  const NativeConnection = global.RTCPeerConnection;
  if (NativeConnection) {
    const prototype = NativeConnection.prototype;
    const nativeSetConfiguration = prototype.setConfiguration;
    const nativeClose = prototype.close;
    const states = new WeakMapType();
    const kSettings = ['bundlePolicy', 'certificates', 'iceCandidatePoolSize', 'rtcpMuxPolicy'];

    // A list the engine reads through an iterator of this script, never the page's.
    function list(items, count) {
      const sequence = create(null);
      sequence[iteratorSymbol] = function() {
        let index = 0;
        const iterator = create(null);
        iterator.next = function() {
          return index < count ? {value: items[index++], done: false}
                               : {value: undefined, done: true};
        };
        return iterator;
      };
      return sequence;
    }
    // What the page configured, read once: its settings and its ICE servers, one URL each.
    function snapshot(configuration) {
      const settings = create(null);
      const servers = create(null);
      let count = 0;
      if (configuration === null || configuration === undefined)
        return {settings: settings, servers: servers, count: count};
      for (let i = 0; i < kSettings.length; ++i) {
        const value = configuration[kSettings[i]];
        if (value !== undefined) settings[kSettings[i]] = value;
      }
      const iceServers = configuration.iceServers;
      const serverCount = iceServers ? iceServers.length >>> 0 : 0;
      for (let i = 0; i < serverCount; ++i) {
        const server = iceServers[i];
        const urls = server.urls;
        const url = (typeof urls === 'string') ? [urls] : urls;
        const urlCount = url ? url.length >>> 0 : 0;
        for (let j = 0; j < urlCount; ++j) {
          const entry = create(null);
          entry.urls = '' + url[j];
          if (server.username !== undefined) entry.username = '' + server.username;
          if (server.credential !== undefined) entry.credential = '' + server.credential;
          servers[count++] = entry;
        }
      }
      return {settings: settings, servers: servers, count: count};
    }
    // The engine's configuration: relayed candidates only, through `count` of the servers.
    function relayed(snapshotted, count) {
      const configuration = create(null);
      for (let i = 0; i < kSettings.length; ++i) {
        if (kSettings[i] in snapshotted.settings)
          configuration[kSettings[i]] = snapshotted.settings[kSettings[i]];
      }
      configuration.iceServers = list(snapshotted.servers, count);
      configuration.iceTransportPolicy = 'relay';
      return configuration;
    }
    // Asks for every server of `snapshotted`; gives them to the connection once all are allowed,
    // closes it when one is refused. Held calls run once the latest configuration is decided.
    function decide(connection, state, snapshotted) {
      const generation = ++state.generation;
      state.decided = false;
      let remaining = snapshotted.count + 1;
      const one = (allowed) => {
        if (!allowed) state.refused = true;
        if (--remaining !== 0 || generation !== state.generation) return;
        if (!state.refused) {
          try {
            apply(nativeSetConfiguration, connection, [relayed(snapshotted, snapshotted.count)]);
          } catch (e) {
            state.refused = true;
          }
        }
        if (state.refused) {
          try { apply(nativeClose, connection, []); } catch (e) {}
        }
        state.decided = true;
        const waiting = state.waiting;
        const count = state.count;
        state.waiting = create(null);
        state.count = 0;
        for (let i = 0; i < count; ++i) waiting[i]();
      };
      for (let i = 0; i < snapshotted.count; ++i) gate('ice', snapshotted.servers[i].urls, one);
      one(true);
    }
    function held(method) {
      return function() {
        const connection = this;
        const args = arguments;
        const state = apply(weakMapGet, states, [connection]);
        if (!state) return apply(method, connection, args);
        return new PromiseType((resolve, reject) => {
          const run = () => {
            if (state.refused) {
              return reject(new DOMExceptionType('The peer connection was refused.',
                                                 'InvalidStateError'));
            }
            try { resolve(apply(method, connection, args)); } catch (e) { reject(e); }
          };
          if (state.decided) run(); else state.waiting[state.count++] = run;
        });
      };
    }
    function RTCPeerConnection(configuration) {
      if (!new.target) {
        throw new TypeErrorType("Failed to construct 'RTCPeerConnection': Please use the 'new' " +
                                'operator.');
      }
      const snapshotted = snapshot(configuration);
      const connection = construct(NativeConnection, [relayed(snapshotted, 0)], new.target);
      const state = create(null);
      state.generation = 0;
      state.waiting = create(null);
      state.count = 0;
      state.refused = false;
      apply(weakMapSet, states, [connection, state]);
      decide(connection, state, snapshotted);
      return connection;
    }
    ['createOffer', 'createAnswer', 'setLocalDescription', 'setRemoteDescription',
     'addIceCandidate'].forEach((name) => {
      defineProperty(prototype, name, {value: held(prototype[name]), writable: true,
                                       enumerable: true, configurable: true});
    });
    defineProperty(prototype, 'setConfiguration', {value: function setConfiguration(configuration) {
      const state = apply(weakMapGet, states, [this]);
      if (!state) return apply(nativeSetConfiguration, this, [configuration]);
      const snapshotted = snapshot(configuration);
      apply(nativeSetConfiguration, this, [relayed(snapshotted, 0)]);
      decide(this, state, snapshotted);
    }, writable: true, enumerable: true, configurable: true});
    defineProperty(prototype, 'constructor', {value: RTCPeerConnection, writable: true,
                                              configurable: true});
    defineProperty(RTCPeerConnection, 'prototype', {value: prototype});
    defineProperty(RTCPeerConnection, 'generateCertificate',
                   {value: NativeConnection.generateCertificate, writable: true,
                    enumerable: true, configurable: true});
    install('RTCPeerConnection', RTCPeerConnection);
    if (global.webkitRTCPeerConnection) install('webkitRTCPeerConnection', RTCPeerConnection);
  }
})();
)JS";

}  // namespace

// The script returns early if the binding is missing or __cefChannelAnswer already exists, so a
// second run in the same global does not wrap the wrappers. WebSocket, WebSocketStream and
// WebTransport create their native object inside the answer function. Until then a WebSocket
// reports CONNECTING and its send throws InvalidStateError; if close is called first, a later
// consent opens nothing. A refused WebSocket fires error and then close with code 1006, while the
// other two reject their promises with a NetworkError. An invalid URL throws a SyntaxError from
// the constructor, before the browser is asked.
const std::string& ChannelGateScript() {
  // Built on the first call and never deleted, so the returned reference stays valid until the
  // process ends, even while other static objects are being destroyed. C++ makes this
  // initialization thread-safe, which matters because Enable may be called on any thread.
  static const std::string* script = new std::string(kScript);
  // Callers share just the text: each document or worker that runs it gets its own `pending` and
  // wrappers. Peer connections differ from the other channels in that the native object exists at
  // once, but with an empty server list and relayed candidates only, so it has no server to gather
  // through until the answers are in. Calls made meanwhile, such as createOffer or WebTransport's
  // createBidirectionalStream, return promises and are queued; they run in call order once the
  // decision is made, or reject if it was a refusal.
  return *script;
}

// Each answer settles one gate() call. A peer connection makes one call per ICE URL and counts
// them in `remaining`, which starts one higher; the closing one(true) takes that extra one. With
// two URLs it goes from 3 to 2 in decide() and reaches 0 with the second answer; with none, the
// connection is decided at once. A single refusal closes the connection, even if it belongs to a
// configuration that setConfiguration has since replaced, whereas a late consent for such a
// configuration changes nothing.
std::string ChannelAnswerExpression(const std::string& id, bool allowed) {
  // For "1-2-3-4" and true this gives __cefChannelAnswer('1-2-3-4', true). The id is not escaped,
  // so the caller must pass one without quotes, backslashes or line breaks; ChannelGate lets only
  // digits and dashes through. The script compares with === true, so the flag has to be the bare
  // literal: a quoted 'true' would count as a refusal. An id that is unknown or already answered
  // is ignored, because its entry in `pending` is deleted before the answer function runs.
  return "__cefChannelAnswer('" + id + "', " + (allowed ? "true" : "false") + ")";
}

}  // namespace cef_internal
