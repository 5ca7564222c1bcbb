// A stand-in for the host's IPC global, for unit tests and for pages that a
// browser test puts into "fake host" mode. It records every command, answers
// through per-command handlers and can emit host events to the page.
import type { EventTarget, ZelmIpcGlobal, ZelmOsInfo } from "../ipc";

export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown>;
}

export type CommandHandler = (args: Record<string, unknown>) => unknown;

interface Subscription {
  eventId: number;
  event: string;
  target: EventTarget;
  callbackId: number;
}

export interface FakeIpcOptions {
  label?: string;
  os?: Partial<ZelmOsInfo>;
  handlers?: Record<string, CommandHandler>;
}

export interface FakeIpc {
  readonly calls: RecordedCall[];
  /** Calls of one command, in order. */
  callsOf(cmd: string): Record<string, unknown>[];
  /** Sets (or replaces) the answer of a command; a throw becomes a rejection. */
  handle(cmd: string, handler: CommandHandler): void;
  /** Delivers a host event the way the host does: to every matching listener. */
  emit(event: string, payload: unknown, toWindow?: string): void;
  /** Names of the events that currently have a listener. */
  listenedEvents(): string[];
  uninstall(): void;
}

const DEFAULT_OS: ZelmOsInfo = {
  platform: "linux",
  arch: "x86_64",
  family: "unix",
  version: "",
  os_type: "linux",
  exe_extension: "",
  eol: "\n",
};

export function installFakeIpc(options: FakeIpcOptions = {}): FakeIpc {
  const label = options.label ?? "main";
  const calls: RecordedCall[] = [];
  const handlers = new Map<string, CommandHandler>(Object.entries(options.handlers ?? {}));
  const callbacks = new Map<number, { fn: (payload: unknown) => void; once: boolean }>();
  const subscriptions = new Map<number, Subscription>();
  let nextCallback = 1;
  let nextEvent = 1;

  const builtins: Record<string, CommandHandler> = {
    "plugin:event|listen": (args) => {
      const eventId = nextEvent++;
      subscriptions.set(eventId, {
        eventId,
        event: String(args.event),
        target: (args.target as EventTarget) ?? { kind: "Any" },
        callbackId: Number(args.handler),
      });
      return eventId;
    },
    "plugin:event|unlisten": (args) => {
      subscriptions.delete(Number(args.eventId));
      return null;
    },
  };

  const ipc: ZelmIpcGlobal = {
    async invoke(cmd, args = {}) {
      const record = { ...(args as Record<string, unknown>) };
      calls.push({ cmd, args: record });
      const handler = handlers.get(cmd) ?? builtins[cmd];
      if (!handler) throw `Command ${cmd} not found`;
      try {
        return await handler(record);
      } catch (error) {
        // The host always rejects with a string.
        throw error instanceof Error ? error.message : String(error);
      }
    },
    transformCallback(fn, once = false) {
      const id = nextCallback++;
      callbacks.set(id, { fn, once });
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    metadata: { currentWindow: { label } },
  };

  Object.defineProperty(window, "__ZELM_IPC__", { value: Object.freeze(ipc), configurable: true, enumerable: false });
  Object.defineProperty(window, "__ZELM_OS__", {
    value: Object.freeze({ ...DEFAULT_OS, ...options.os }),
    configurable: true,
    enumerable: false,
  });

  return {
    calls,
    callsOf: (cmd) => calls.filter((c) => c.cmd === cmd).map((c) => c.args),
    handle: (cmd, handler) => void handlers.set(cmd, handler),
    emit(event, payload, toWindow) {
      for (const sub of [...subscriptions.values()]) {
        if (sub.event !== event) continue;
        if (toWindow !== undefined && sub.target.kind === "WebviewWindow" && sub.target.label !== toWindow) continue;
        const callback = callbacks.get(sub.callbackId);
        if (!callback) continue;
        if (callback.once) callbacks.delete(sub.callbackId);
        callback.fn({ event, id: sub.eventId, payload });
      }
    },
    listenedEvents: () => [...new Set([...subscriptions.values()].map((s) => s.event))],
    uninstall() {
      delete (window as { __ZELM_IPC__?: unknown }).__ZELM_IPC__;
      delete (window as { __ZELM_OS__?: unknown }).__ZELM_OS__;
    },
  };
}
