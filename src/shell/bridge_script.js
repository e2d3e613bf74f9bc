// The page's side of the command bridge. The shell injects this into our own pages before any
// page script runs and calls it with the invoke key; it defines window.__VESK_IPC__ {invoke,
// listen}, window.__VESK_EMIT__ (events from the shell) and window.__VESK_ACK__ (the shell's
// receipt of a call).
//
// Calls: {key, id, command, args}, or {key, id, command, argsText} with the arguments' JSON text
// when that is long.
//
// Replies: a value arrives as its JSON text; an error as a JSON string literal, decoded here.
// Both cross WebKit's reply API as C strings, and JSON text never holds a NUL, so texts arrive whole.
// A long list arrives as {fetch: address, items} instead: its text is read once from our own
// scheme, so the shell never builds it into a reply; a failure to read it is the call's error. A
// caller may pass {first(rows, items)} to see the list's first rows while the rest is read.
((key) => {
  'use strict';
  if (window.__VESK_IPC__) return;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vesk;
  // Taken now, before any page script runs: a later replacement of postMessage (on the handler or
  // its prototype) never sees a message, so never the key.
  const post = handler && typeof handler.postMessage === 'function' ? handler.postMessage.bind(handler) : null;
  const { isArray } = Array;
  const { getPrototypeOf, keys, defineProperty, freeze } = Object;
  const { isFinite } = Number;
  const parseJson = JSON.parse;
  const stringify = JSON.stringify;
  const fetchUrl = typeof window.fetch === 'function' ? window.fetch.bind(window) : null;
  const Decoder = typeof TextDecoder === 'function' ? TextDecoder : null;
  const Bytes = Uint8Array;
  const setTimer = setTimeout;
  const clearTimer = clearTimeout;
  const PromiseCtor = Promise;

  // Deeper arguments than this are refused before they are sent: WebKit's own copy of a message
  // recurses, and a few ten thousand levels end the page's process.
  const maxDepth = 64;
  // A call the shell has not taken within this time was lost on the way; once taken, the shell
  // answers it exactly once, however long the command runs.
  const receiptMs = 60000;
  // Arguments whose JSON text is longer than this travel as that one text, which the program
  // reads off its main thread: WebKit's copy of a message walks every member (seconds for a
  // large restore), a text it copies whole. JSON's own rules then apply to them.
  const textArgsChars = 262144;

  // A plain JSON copy of `value`, or a thrown reason. Members holding undefined are left out and
  // array slots holding it become null, as in JSON.
  const path = [];
  const onPath = new Set();
  const where = () => (path.length ? ' at ' + path.join('') : '');
  const plain = (value, depth) => {
    if (value === null || typeof value === 'string' || typeof value === 'boolean') return value;
    if (typeof value === 'number') {
      if (!isFinite(value)) throw 'a number that JSON cannot hold (' + String(value) + ')' + where();
      return value;
    }
    if (typeof value !== 'object') throw 'a ' + typeof value + where();
    if (onPath.has(value)) throw 'a value that contains itself' + where();
    if (depth >= maxDepth) throw 'values nested deeper than ' + maxDepth + ' levels' + where();
    const array = isArray(value);
    const proto = getPrototypeOf(value);
    if (!array && proto !== null && getPrototypeOf(proto) !== null) throw 'an object that is not plain data' + where();
    onPath.add(value);
    let out;
    if (array) {
      out = [];
      for (let i = 0; i < value.length; i++) {
        path.push('[' + i + ']');
        const item = value[i];
        out.push(item === undefined ? null : plain(item, depth + 1));
        path.pop();
      }
    } else {
      out = {};
      for (const k of keys(value)) {
        path.push('.' + k);
        const item = value[k];
        if (item !== undefined) out[k] = plain(item, depth + 1);
        path.pop();
      }
    }
    onPath.delete(value);
    return out;
  };
  const sendableArgs = (args) => {
    if (args === undefined || args === null) return {};
    if (typeof args !== 'object' || isArray(args)) throw 'the arguments are not an object';
    path.length = 0;
    onPath.clear();
    try {
      return plain(args, 0);
    } finally {
      path.length = 0;
      onPath.clear();
    }
  };

  // {argsText} for large arguments, else {args} as the plain copy above.
  const messageArgs = (args) => {
    if (args !== null && typeof args === 'object' && !isArray(args)) {
      let text;
      try {
        text = stringify(args);
      } catch (_) {
        // a cycle or the like: the plain copy names it
      }
      if (typeof text === 'string' && text.length > textArgsChars) return { argsText: text };
    }
    return { args: sendableArgs(args) };
  };

  const errorText = (e) => {
    const text = e !== null && typeof e === 'object' && 'message' in e ? String(e.message) : String(e);
    if (text.length >= 2 && text[0] === '"') {
      try {
        const decoded = parseJson(text);
        if (typeof decoded === 'string') return decoded;
      } catch (_) {
        // not one of ours: shown as it came
      }
    }
    return text;
  };

  // What a list's first rows are cut from: more than any window shows.
  const firstPartBytes = 65536;
  // The rows of a list's text that lie wholly in `bytes`, or null. The cut is after a "}" followed
  // by ",{": were that inside a string, the string would stay open and the prefix not parse, so
  // the next cut back is tried, a few times.
  const firstRows = (bytes) => {
    let tries = 8;
    for (let i = bytes.length - 1; i >= 2 && tries > 0; i--) {
      if (bytes[i] !== 0x7b || bytes[i - 1] !== 0x2c || bytes[i - 2] !== 0x7d) continue;
      tries--;
      try {
        const rows = parseJson(new Decoder().decode(bytes.subarray(0, i - 1)) + ']');
        if (isArray(rows)) return rows;
      } catch (_) {
        // cut inside a text
      }
    }
    return null;
  };
  // The body's text, read in pieces; once the first part is in, its rows go to `first`.
  const readInParts = (response, items, first) => {
    const reader = response.body.getReader();
    const size = Number(response.headers && response.headers.get('Content-Length'));
    let buffer = new Bytes(size > 0 ? size : firstPartBytes * 4);
    let length = 0;
    let shown = false;
    const step = () =>
      reader.read().then(({ done, value }) => {
        if (done) return new Decoder().decode(buffer.subarray(0, length));
        if (length + value.length > buffer.length) {
          const grown = new Bytes(Math.max(buffer.length * 2, length + value.length));
          grown.set(buffer.subarray(0, length));
          buffer = grown;
        }
        buffer.set(value, length);
        length += value.length;
        if (!shown && length >= firstPartBytes) {
          shown = true;
          const rows = firstRows(buffer.subarray(0, length));
          if (rows && rows.length < items) {
            try {
              first(rows, items);
            } catch (e) {
              console.error(e);
            }
          }
        }
        return step();
      });
    return step();
  };
  const readFetched = (name, reply, first) => {
    const failed = (why) => 'The answer of ' + name + ' could not be read: ' + why;
    if (!fetchUrl) return PromiseCtor.reject(failed('fetch is not available'));
    const inParts = typeof first === 'function' && typeof reply.items === 'number' && Decoder !== null;
    return fetchUrl(reply.fetch, { cache: 'no-store' })
      .then((response) => {
        if (!response.ok) throw failed('the program answered ' + response.status);
        return inParts && response.body ? readInParts(response, reply.items, first) : response.text();
      })
      .then(parseJson)
      .catch((e) => {
        throw typeof e === 'string' ? e : failed(errorText(e));
      });
  };

  const awaitingReceipt = new Map();
  let nextId = 1;
  const received = (id) => {
    const timer = awaitingReceipt.get(id);
    if (timer === undefined) return;
    clearTimer(timer);
    awaitingReceipt.delete(id);
  };

  const listeners = new Map();
  const ipc = freeze({
    invoke(command, args, options) {
      let name;
      let sent;
      const first = options !== null && typeof options === 'object' ? options.first : undefined;
      try {
        name = String(command);
        sent = messageArgs(args);
      } catch (reason) {
        return PromiseCtor.reject(
          name === undefined
            ? 'The command name cannot be sent'
            : 'The arguments of ' + name + ' cannot be sent: ' + errorText(reason),
        );
      }
      if (!post) return PromiseCtor.reject('The program bridge is not available');
      const id = nextId++;
      return new PromiseCtor((resolve, reject) => {
        awaitingReceipt.set(
          id,
          setTimer(() => {
            awaitingReceipt.delete(id);
            reject('The program did not receive the call ' + name + ' within ' + receiptMs / 1000 + ' seconds');
          }, receiptMs),
        );
        const done = (fn) => (v) => {
          received(id);
          fn(v);
        };
        let answer;
        try {
          answer = post({ key, id, command: name, ...sent });
        } catch (e) {
          done(reject)(errorText(e));
          return;
        }
        PromiseCtor.resolve(answer).then(
          done((text) => {
            if (text !== null && typeof text === 'object' && typeof text.fetch === 'string') {
              readFetched(name, text, first).then(resolve, reject);
              return;
            }
            try {
              resolve(typeof text === 'string' ? parseJson(text) : text);
            } catch (e) {
              reject(errorText(e));
            }
          }),
          done((e) => reject(errorText(e))),
        );
      });
    },
    listen(event, fn) {
      const name = String(event);
      let set = listeners.get(name);
      if (!set) {
        set = new Set();
        listeners.set(name, set);
      }
      const entry = (payload) => fn(payload);
      set.add(entry);
      return () => {
        set.delete(entry);
      };
    },
  });
  const emit = (event, payload) => {
    const set = listeners.get(event);
    if (!set) return;
    for (const fn of [...set]) {
      try {
        fn(payload);
      } catch (e) {
        console.error(e);
      }
    }
  };
  const fixed = { enumerable: false, configurable: false, writable: false };
  defineProperty(window, '__VESK_IPC__', { value: ipc, ...fixed });
  defineProperty(window, '__VESK_EMIT__', { value: emit, ...fixed });
  defineProperty(window, '__VESK_ACK__', { value: received, ...fixed });
})
