// An in-memory WebSocket for tests that play the chat service's side by hand.
import { act } from "@testing-library/react";
import { vi } from "vitest";

const CONNECTING = 0;
const OPEN = 1;
const CLOSED = 3;

export class FakeWebSocket {
  readyState = CONNECTING;
  /** Frames the client sent, parsed. */
  sent: Record<string, unknown>[] = [];
  onopen: (() => void) | null = null;
  onmessage: ((event: { data: string }) => void) | null = null;
  onclose: ((event: { code: number; reason: string }) => void) | null = null;
  onerror: (() => void) | null = null;

  constructor(readonly url: string) {}

  send(data: string): void {
    if (this.readyState !== OPEN) throw new Error("not open");
    this.sent.push(JSON.parse(data));
  }

  close(): void {
    this.readyState = CLOSED;
  }

  /** The connection opens; the service has not confirmed a session yet. */
  open(): void {
    act(() => {
      this.readyState = OPEN;
      this.onopen?.();
    });
  }

  /** The service accepts the socket and confirms the session. */
  accept(sessionId = "ses_1"): void {
    this.open();
    this.receive({ type: "session", sessionId });
  }

  /** The connection ends from the service's side (1006: lost without a close frame). */
  closeFromService(code = 1006, reason = ""): void {
    act(() => {
      this.readyState = CLOSED;
      this.onclose?.({ code, reason });
    });
  }

  receive(...frames: object[]): void {
    act(() => {
      for (const frame of frames) this.onmessage?.({ data: JSON.stringify(frame) });
    });
  }

  /** A reply streamed in `parts` deltas under one id, then final and done. */
  streamReply(messageId: string, text: string, parts = 1): void {
    const size = Math.ceil(text.length / parts);
    const deltas = Array.from({ length: parts }, (_, i) => ({ type: "message", messageId, text: text.slice(i * size, (i + 1) * size) }));
    this.receive(...deltas, { type: "message", messageId, text, final: true }, { type: "done", messageId });
  }

  /** Answers the last request the client sent. */
  answerLastRequest(data: unknown): void {
    const request = [...this.sent].reverse().find((f) => f.type === "req");
    if (!request) throw new Error("no request was sent");
    this.receive({ type: "res", id: request.id, ok: true, data });
  }
}

/** Replaces the global WebSocket; every socket the code under test opens is in `sockets`. */
export function installFakeWebSocket() {
  const sockets: FakeWebSocket[] = [];
  vi.stubGlobal(
    "WebSocket",
    class extends FakeWebSocket {
      constructor(url: string) {
        super(url);
        sockets.push(this);
      }
    },
  );
  return {
    sockets,
    latest(): FakeWebSocket {
      const socket = sockets.at(-1);
      if (!socket) throw new Error("no socket was opened");
      return socket;
    },
  };
}
