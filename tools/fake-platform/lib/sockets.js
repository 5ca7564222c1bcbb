// WebSocket endpoints by path, all served by the one HTTP server. A module in
// ws/ registers its handler with sockets.on(path, handler).

/**
 * @typedef {(socket: import("ws").WebSocket, request: import("node:http").IncomingMessage,
 *   ctx: { url: URL, state: import("./state.js").State, log: import("./control.js").RequestLog }) => void} SocketHandler
 */

export class SocketRoutes {
  constructor() {
    /** @type {Map<string, SocketHandler>} */
    this.handlers = new Map();
  }

  /** @param {string} path @param {SocketHandler} handler */
  on(path, handler) {
    if (this.handlers.has(path)) throw new Error(`WebSocket path ${path} registered twice`);
    this.handlers.set(path, handler);
    return this;
  }

  find(path) {
    return this.handlers.get(path) ?? null;
  }
}
