import type { IncomingHttpHeaders, IncomingMessage } from "node:http";
import type { WebSocket } from "ws";

export interface Reply {
  status: number;
  body?: unknown;
  text?: string | Uint8Array;
  headers?: Record<string, string>;
}

export declare class State {
  /** With `empty`, the slice is a workspace's records: workspaces other than the seeded one start from it. */
  define<T>(name: string, init: () => T, options?: { empty?: () => T }): void;
  /** Runs `fn` with the slices of `workspace` (null: the seeded one). */
  within<R>(workspace: string | null, fn: () => R): R;
  get<T = any>(name: string): T;
  set(name: string, value: unknown): void;
  has(name: string): boolean;
  names(): string[];
  reset(): void;
  objects: ObjectStore;
}

export interface ObjectStore {
  baseUrl: string;
  presignUpload(key: string, options?: { requiredHeaders?: Record<string, string> }): string;
  presignDownload(key: string): string;
  put(key: string, bytes: string | Uint8Array, contentType?: string): void;
  get(key: string): { bytes: Uint8Array; contentType: string } | undefined;
  delete(key: string): boolean;
  keys(): string[];
  clear(): void;
}

export interface RouteContext {
  method: string;
  path: string;
  params: Record<string, string>;
  query: URLSearchParams;
  headers: IncomingHttpHeaders;
  body: unknown;
  rawBody: Uint8Array;
  token: string | null;
  baseUrl: string;
  state: State;
}

export type Handler = (ctx: RouteContext) => Reply | Promise<Reply>;
export interface RouteOptions {
  public?: boolean;
}

export declare class Router {
  add(method: string, pattern: string, handler: Handler, options?: RouteOptions): this;
  get(pattern: string, handler: Handler, options?: RouteOptions): this;
  post(pattern: string, handler: Handler, options?: RouteOptions): this;
  put(pattern: string, handler: Handler, options?: RouteOptions): this;
  patch(pattern: string, handler: Handler, options?: RouteOptions): this;
  delete(pattern: string, handler: Handler, options?: RouteOptions): this;
}

export interface SocketRoutes {
  on(
    path: string,
    handler: (socket: WebSocket, request: IncomingMessage, ctx: { url: URL; state: State }) => void,
  ): this;
}

export interface PlatformModule {
  register(target: any, state: State): void;
}

export interface LogEntry {
  seq: number;
  time: string;
  method: string;
  path: string;
  query: string;
  headers: IncomingHttpHeaders;
  body: unknown;
  /** Order of the request's start and end among all others; `endTick` is null while it is open. */
  startTick: number;
  endTick: number | null;
  /** While a fault (hang, hold, delay, trickle) keeps the answer back on purpose. */
  stalled: boolean;
}

/** What `POST /__control/inject` takes; `path` matches by prefix, `times` defaults to 1. */
export type FaultRequest = { method?: string; path?: string; exact?: boolean; times?: number } & (
  | { fault?: "status"; status?: number; message?: string }
  | { fault: "non-json"; status?: number }
  | { fault: "hang" }
  | { fault: "hold" }
  | { fault: "delay"; ms: number }
  | { fault: "body"; body: unknown; status?: number }
  | { fault: "trickle"; ms: number }
);

export interface FakePlatform {
  url: string;
  port: number;
  state: State;
  objects: ObjectStore;
  log: { entries: LogEntry[]; clear(): void };
  faults: { add(spec: FaultRequest): unknown; clear(): void };
  /** Lets every request held by a "hold" fault go on; gives how many. */
  release(): number;
  close(): Promise<void>;
}

export declare function startFakePlatform(options?: {
  port?: number;
  host?: string;
  routes?: PlatformModule[];
  sockets?: PlatformModule[];
  quiet?: boolean;
}): Promise<FakePlatform>;

export declare function ok(data: unknown, status?: number): Reply;
export declare function fail(status: number, message: string): Reply;
export declare function raw(
  status: number,
  options?: { body?: unknown; text?: string | Uint8Array; headers?: Record<string, string> },
): Reply;
