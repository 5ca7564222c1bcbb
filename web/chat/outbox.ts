// The user's messages that the service has not confirmed yet, kept in local
// storage for the signed-in account, so that nothing that ends the page or
// its conversation (a reload, a closed window, a switch of organisation, a
// sign-out, the program quitting) takes them along. Every window of the app
// shares the storage: a message is worked on by one window at a time, the
// one holding its lock, and a window that ends hands its messages on to
// another one showing the same agent, or to the next page of that account.

import { ulid } from "ulid";
import { z } from "zod";

import type { SentMessage, Standing } from "./delivery";
import type { ChatMessageFrame } from "./frames";
import { validAttachments } from "./records";
import type { ChatAttachment, ChatMessage } from "./types";

export const CHAT_OUTBOX_KEY_PREFIX = "zelm-desktop:chat-outbox:";
/** Held by each page for its whole life: a page waiting for it knows that page has ended. */
const PAGE_LOCK_PREFIX = "zelm-desktop:chat-outbox-page:";

export interface OutboxAccount {
  userId: string;
  /** null in the personal account. */
  orgId: string | null;
}

/** One message the user sent that its session has not confirmed. */
export interface OwedMessage {
  clientMessageId: string;
  /** The session it belongs to, or the local key of a new conversation the service has not named yet. */
  conversation: string;
  text: string;
  attachments?: ChatAttachment[];
  timestamp: number;
  /** Shown as not sent: it waits for the user to send it again. */
  failed: boolean;
  /** Where it stood in its session's history when it went out; absent when that is not known. */
  standing?: Standing;
}

const LOCAL_CONVERSATION_PREFIX = "local:";

/** A key for a new conversation, until the service names its session. */
export const localConversationKey = () => `${LOCAL_CONVERSATION_PREFIX}${ulid()}`;

/** How the outbox keeps one of the user's messages; null for one that never had an id to go out with. */
export function owedMessage(
  message: ChatMessage,
  clientMessageId: string | undefined,
  conversation: string,
  standing: Standing | null,
): OwedMessage | null {
  if (clientMessageId === undefined) return null;
  const { content: text, timestamp, delivery } = message;
  const owed: OwedMessage = { clientMessageId, conversation, text, timestamp, failed: delivery === "failed" };
  if (message.attachments) owed.attachments = message.attachments;
  if (standing) owed.standing = standing;
  return owed;
}

/**
 * A kept message as it comes back under `messageId`: shown as on its way, or
 * as not sent, with the frame it goes again with unless it is not sent, and
 * its session (null when the service never named one).
 */
export function restoredMessage(owed: OwedMessage, messageId: string): { sessionId: string | null; message: ChatMessage; sent: SentMessage | null } {
  const { clientMessageId, conversation, text, attachments, timestamp, failed, standing = null } = owed;
  const message: ChatMessage = { id: messageId, role: "user", content: text, timestamp, delivery: failed ? "failed" : "pending" };
  const frame: ChatMessageFrame = { type: "message", text, clientMessageId };
  if (attachments) {
    message.attachments = attachments;
    frame.attachments = attachments;
  }
  const sessionId = conversation.startsWith(LOCAL_CONVERSATION_PREFIX) ? null : conversation;
  return { sessionId, message, sent: failed ? null : { messageId, frame, standing } };
}

const storedSchema = z.object({
  clientMessageId: z.string().min(1),
  userId: z.string().min(1),
  orgId: z.string().min(1).nullable(),
  agentId: z.string().min(1),
  conversation: z.string().min(1),
  text: z.string(),
  attachments: z.array(z.unknown()).optional(),
  timestamp: z.number().finite(),
  failed: z.boolean(),
  standing: z.object({ after: z.string().min(1).nullable(), earlierCopies: z.number().int().nonnegative() }).optional(),
  /** The page that wrote it last. */
  holder: z.string().min(1),
});

type StoredMessage = z.infer<typeof storedSchema>;

/** The part of the Web Locks API the outbox uses. */
export interface OutboxLocks {
  request(name: string, options: { signal?: AbortSignal }, granted: (lock: unknown) => Promise<void>): Promise<void>;
}

/** Without Web Locks the page is taken as the only window; a lock is still granted after the caller's turn, as Web Locks do. */
const pageOnlyLocks: OutboxLocks = {
  request: async (name, _options, granted) => {
    await Promise.resolve();
    return granted({ name });
  },
};

/** What a lock's holder keeps pending for as long as it holds it. */
function untilReleased(): { release: () => void; freed: Promise<void> } {
  let release = () => {};
  const freed = new Promise<void>((resolve) => (release = resolve));
  return { release, freed };
}

const keyOf = (clientMessageId: string) => `${CHAT_OUTBOX_KEY_PREFIX}${clientMessageId}`;

function readStored(storage: Storage, key: string): StoredMessage | null {
  if (!key.startsWith(CHAT_OUTBOX_KEY_PREFIX)) return null;
  let value: unknown;
  try {
    value = JSON.parse(storage.getItem(key) ?? "null");
  } catch {
    value = null;
  }
  const parsed = storedSchema.safeParse(value);
  if (parsed.success && keyOf(parsed.data.clientMessageId) === key) return parsed.data;
  // A record that cannot be read back is of no use to anyone: it goes.
  if (value !== null || storage.getItem(key) !== null) tryStorage(() => storage.removeItem(key));
  return null;
}

/** Whether the write went through: storage may be full or blocked. */
function tryStorage(write: () => void): boolean {
  try {
    write();
    return true;
  } catch {
    return false;
  }
}

function storedKeys(storage: Storage): string[] {
  const keys: string[] = [];
  for (let i = 0; i < storage.length; i++) {
    const key = storage.key(i);
    if (key?.startsWith(CHAT_OUTBOX_KEY_PREFIX)) keys.push(key);
  }
  return keys;
}

const toOwed = ({ clientMessageId, conversation, text, attachments, timestamp, failed, standing }: StoredMessage): OwedMessage => {
  const owed: OwedMessage = { clientMessageId, conversation, text, timestamp, failed };
  const valid = validAttachments(attachments);
  if (valid.length > 0) owed.attachments = valid;
  if (standing) owed.standing = standing;
  return owed;
};

export class ChatOutbox {
  private current: OutboxAccount | null = null;
  private readonly page = ulid();
  private living = false;

  constructor(
    private readonly storage: () => Storage | null = () => (typeof localStorage === "undefined" ? null : localStorage),
    private readonly locks: () => OutboxLocks = () =>
      (typeof navigator !== "undefined" && (navigator.locks as OutboxLocks | undefined)) || pageOnlyLocks,
  ) {}

  /** The account whose messages this page keeps; null while nobody is signed in. */
  get account(): OutboxAccount | null {
    return this.current;
  }

  setAccount(account: OutboxAccount | null): void {
    this.current = account && { userId: account.userId, orgId: account.orgId };
  }

  /**
   * Takes up the messages one agent's chat owes in the signed-in account:
   * `restore` gets each of those stored that no other window is working on,
   * at once or when that window ends. Null while nobody is signed in.
   */
  open(agentId: string, restore: (messages: OwedMessage[]) => void): OutboxLink | null {
    const storage = this.storage();
    if (!this.current || !storage) return null;
    const locks = this.locks();
    if (!this.living) {
      this.living = true;
      locks.request(PAGE_LOCK_PREFIX + this.page, {}, () => new Promise<void>(() => {})).catch(() => {});
    }
    return new OutboxLink(storage, locks, { ...this.current, agentId, holder: this.page }, restore);
  }
}

interface Owner extends OutboxAccount {
  agentId: string;
  /** This page. */
  holder: string;
}

/** One chat's share of the outbox: the messages it holds and writes, and those it waits to take over. */
export class OutboxLink {
  /** The messages this chat holds, each with the release of its lock and what was written of it. */
  private readonly held = new Map<string, { release: () => void; written: string }>();
  private readonly awaited = new Set<string>();
  private readonly ended = new AbortController();
  private closed = false;

  constructor(
    private readonly storage: Storage,
    private readonly locks: OutboxLocks,
    private readonly owner: Owner,
    private readonly restore: (messages: OwedMessage[]) => void,
  ) {
    for (const key of storedKeys(storage)) this.awaitStored(key);
    if (typeof window !== "undefined") window.addEventListener("storage", this.onStorage);
  }

  /**
   * Keeps exactly these messages stored for this chat: new ones are written,
   * changed ones written again, and those no longer owed removed. Gives the
   * ids of those of which no copy could be written (a full storage): they
   * would not outlive the page.
   */
  keep(messages: readonly OwedMessage[]): Set<string> {
    const notKept = new Set<string>();
    if (this.closed) return notKept;
    const owed = new Set<string>();
    for (const message of messages) {
      owed.add(message.clientMessageId);
      const record: StoredMessage = { ...message, ...this.owner };
      const written = JSON.stringify(record);
      const entry = this.held.get(message.clientMessageId) ?? this.hold(message.clientMessageId);
      if (entry.written === written) continue;
      // One whose write failed is tried again the next time: storage may have room by then.
      if (tryStorage(() => this.storage.setItem(keyOf(message.clientMessageId), written))) entry.written = written;
      else if (entry.written === "") notKept.add(message.clientMessageId);
    }
    for (const [id, entry] of this.held) {
      if (owed.has(id)) continue;
      this.held.delete(id);
      tryStorage(() => this.storage.removeItem(keyOf(id)));
      entry.release();
    }
    return notKept;
  }

  /** The chat ends: what it holds stays stored for whoever takes it up next. */
  close(): void {
    if (this.closed) return;
    this.closed = true;
    this.ended.abort();
    if (typeof window !== "undefined") window.removeEventListener("storage", this.onStorage);
    for (const { release } of this.held.values()) release();
    this.held.clear();
  }

  private onStorage = (event: StorageEvent): void => {
    if (event.key !== null && event.newValue !== null) this.awaitStored(event.key);
  };

  /** A message this chat writes: its lock is asked for first, so a window that hears of it waits behind. */
  private hold(clientMessageId: string): { release: () => void; written: string } {
    const { release, freed } = untilReleased();
    const entry = { release, written: "" };
    this.held.set(clientMessageId, entry);
    this.locks.request(keyOf(clientMessageId), { signal: this.ended.signal }, () => freed).catch(() => {});
    return entry;
  }

  /**
   * Waits until the page that wrote a stored message of this chat's account
   * and agent has ended, then until no other chat works on it, and takes it
   * up. The writer's page lock, held since long before it wrote, is what is
   * waited for first: the lock of a message just written may not be its
   * writer's yet.
   */
  private awaitStored(key: string): void {
    const stored = readStored(this.storage, key);
    if (!stored || !this.owns(stored)) return;
    const id = stored.clientMessageId;
    if (this.held.has(id) || this.awaited.has(id)) return;
    this.awaited.add(id);
    const { signal } = this.ended;
    const writerEnded =
      stored.holder === this.owner.holder ? Promise.resolve() : this.locks.request(PAGE_LOCK_PREFIX + stored.holder, { signal }, async () => {});
    writerEnded
      .then(() => this.locks.request(key, { signal }, () => this.takeUp(key)))
      .catch(() => {})
      .finally(() => this.awaited.delete(id));
  }

  /** Holding its lock, takes up a stored message unless another chat has seen it confirmed meanwhile. */
  private takeUp(key: string): Promise<void> {
    const stored = readStored(this.storage, key);
    if (this.closed || !stored || !this.owns(stored) || this.held.has(stored.clientMessageId)) return Promise.resolve();
    const { release, freed } = untilReleased();
    this.held.set(stored.clientMessageId, { release, written: "" });
    this.restore([toOwed(stored)]);
    return freed;
  }

  private owns(stored: StoredMessage): boolean {
    const { userId, orgId, agentId } = this.owner;
    return stored.userId === userId && stored.orgId === orgId && stored.agentId === agentId;
  }
}

/** This page's outbox. */
export const chatOutbox = new ChatOutbox();
