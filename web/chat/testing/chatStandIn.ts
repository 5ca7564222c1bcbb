// Runs the platform stand-in in a child process for chat tests, so that fake
// timers in the test never reach the server, and drives its chat socket
// through the control routes.
import { spawn, type ChildProcess } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const SERVER = join(dirname(fileURLToPath(import.meta.url)), "../../../tools/fake-platform/server.js");

export interface StandInConnection {
  id: number;
  agentId: string;
  agentName: string | null;
  query: string;
  sessionId: string | null;
  open: boolean;
}

export interface ChatStandInConfig {
  daemonConnected?: boolean;
  replyParts?: number;
  script?: object[] | null;
  stallMethods?: string[];
  failMethods?: Record<string, string>;
  closeOnConnect?: { code: number; reason?: string } | null;
  withholdSession?: boolean;
  withholdNewSession?: boolean;
  dropOnMessage?: ("lose" | "keep")[];
  /** False: user messages are stored without the id their client gave. */
  keepClientIds?: boolean;
  rejectedTokens?: string[];
  deniedAgents?: Record<string, string>;
  sessions?: { sessionId: string; agentId: string; title?: string; messages: Record<string, unknown>[] }[];
}

export interface ChatStandIn {
  url: string;
  reset(): Promise<void>;
  configure(config: ChatStandInConfig): Promise<void>;
  /** The chat slice as it is now, its sessions included. */
  config(): Promise<Required<ChatStandInConfig>>;
  /** Changes some settings of the chat slice and keeps the rest, the sessions made so far included. */
  update(changes: ChatStandInConfig): Promise<void>;
  /** A fault for the next matching request, or with method "WS" for the next upgrade. */
  inject(fault: { fault: string; method?: string; path?: string; times?: number }): Promise<void>;
  /** The requests and upgrades the stand-in has seen since its last reset. */
  log(): Promise<{ method: string; path: string }[]>;
  connections(): Promise<StandInConnection[]>;
  openConnections(): Promise<StandInConnection[]>;
  received(): Promise<{ connection: number; frame: Record<string, unknown> | null }[]>;
  /** Requests held back by `stallMethods`, in the order they came. */
  stalled(): Promise<{ connection: number; id: string; method: string; params: Record<string, unknown> }[]>;
  /** Answers a held-back request with its data, or fails it with the error; where several clients hold that id, the one on `connection`. */
  answer(body: { id: string; connection?: number; data?: unknown; error?: string }): Promise<void>;
  send(body: { frames?: object[]; raw?: string[]; binary?: string[] }): Promise<void>;
  stream(body: { text: string; parts?: number; messageId?: string; withId?: boolean }): Promise<void>;
  closeWith(code: number, reason?: string): Promise<void>;
  drop(): Promise<void>;
  stop(): Promise<void>;
}

export async function startChatStandIn(): Promise<ChatStandIn> {
  const child = spawn(process.execPath, [SERVER, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const port = await readPort(child);
  const url = `http://127.0.0.1:${port}`;

  const call = async <T>(method: string, path: string, body?: unknown): Promise<T> => {
    const res = await fetch(url + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${method} ${path} answered ${res.status}: ${await res.text()}`);
    return res.status === 204 ? (undefined as T) : ((await res.json()) as { data: T }).data;
  };

  const connections = () => call<StandInConnection[]>("GET", "/__chat/connections");
  const readConfig = () => call<Required<ChatStandInConfig>>("GET", "/__control/state/chat");
  return {
    url,
    reset: async () => {
      await call("POST", "/__chat/drop", {});
      await call("POST", "/__control/reset");
    },
    configure: (config) => call("PUT", "/__control/state/chat", { ...config }),
    config: readConfig,
    update: async (changes) => call("PUT", "/__control/state/chat", { ...(await readConfig()), ...changes }),
    inject: (fault) => call("POST", "/__control/inject", fault),
    log: () => call("GET", "/__control/log"),
    connections,
    openConnections: async () => (await connections()).filter((c) => c.open),
    received: () => call("GET", "/__chat/received"),
    stalled: () => call("GET", "/__chat/stalled"),
    answer: (body) => call("POST", "/__chat/answer", body),
    send: (body) => call("POST", "/__chat/send", body),
    stream: (body) => call("POST", "/__chat/stream", body),
    closeWith: (code, reason = "") => call("POST", "/__chat/close", { code, reason }),
    drop: () => call("POST", "/__chat/drop", {}),
    stop: () => stopChild(child),
  };
}

/**
 * The stand-in as the delivery tests start from: it sends no replies, so every
 * message the user sends stays unanswered, and agent ag_1 has one past talk.
 */
export async function resetUnanswered(standIn: ChatStandIn): Promise<void> {
  await standIn.reset();
  await standIn.configure({
    script: [],
    sessions: [{ sessionId: "ses_other", agentId: "ag_1", title: "Other talk", messages: [{ id: "o1", role: "user", content: "about something else", timestamp: 1 }] }],
  });
}

function readPort(child: ChildProcess): Promise<number> {
  return new Promise((resolve, reject) => {
    let out = "";
    const onData = (chunk: Buffer) => {
      out += chunk.toString("utf8");
      const match = /^listening (\d+)\n/.exec(out);
      if (match) {
        child.stdout?.off("data", onData);
        child.stdout?.resume();
        resolve(Number(match[1]));
      }
    };
    child.stdout?.on("data", onData);
    child.once("exit", (code) => reject(new Error(`stand-in exited with ${code} before listening`)));
  });
}

function stopChild(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once("exit", () => resolve());
    child.kill("SIGTERM");
  });
}
