// What the outbox takes back from local storage, and what it leaves there.
import { beforeEach, describe, expect, it, vi } from "vitest";

import { CHAT_OUTBOX_KEY_PREFIX, ChatOutbox, type OwedMessage } from "./outbox";
import { fakeWindows } from "./testing/fakeWindows";

const ADA = { userId: "user_ada", orgId: null };

const record = (clientMessageId: string, changes: Record<string, unknown> = {}) => ({
  clientMessageId,
  userId: "user_ada",
  orgId: null,
  agentId: "ag_1",
  conversation: "ses_1",
  text: "hello",
  timestamp: 5,
  failed: false,
  holder: "page_ended",
  ...changes,
});

const store = (key: string, value: unknown) => localStorage.setItem(CHAT_OUTBOX_KEY_PREFIX + key, typeof value === "string" ? value : JSON.stringify(value));

/** What a chat of Ada's for agent ag_1 opened in a fresh window takes up. */
async function restoredInNewWindow(): Promise<OwedMessage[]> {
  const restored: OwedMessage[] = [];
  const link = fakeWindows().open(ADA).outbox.open("ag_1", (owed) => restored.push(...owed));
  await vi.waitFor(() => expect(restored.length).toBeGreaterThan(0));
  link?.close();
  return restored;
}

beforeEach(() => localStorage.clear());

describe("records read back from storage", () => {
  it("a record that cannot be read is dropped, and the good ones beside it are taken up", async () => {
    store("bad-json", "{not json");
    store("bad-shape", { hello: "there" });
    store("bad-time", record("bad-time", { timestamp: "soon" }));
    store("other-key", record("not-this-one"));
    store("good", record("good", { attachments: [{ id: "f1", url: "https://files.test/a", filename: "a.txt" }, { nope: true }] }));

    expect(await restoredInNewWindow()).toEqual([
      {
        clientMessageId: "good",
        conversation: "ses_1",
        text: "hello",
        timestamp: 5,
        failed: false,
        attachments: [{ id: "f1", type: "file", mimeType: "", url: "https://files.test/a", filename: "a.txt", size: 0 }],
      },
    ]);
    expect(Object.keys(localStorage)).toEqual([CHAT_OUTBOX_KEY_PREFIX + "good"]);
  });

  it("only the messages of the chat's account, organisation and agent are taken up; the others stay stored", async () => {
    store("mine", record("mine"));
    store("other-org", record("other-org", { orgId: "org_acme" }));
    store("other-user", record("other-user", { userId: "user_bob" }));
    store("other-agent", record("other-agent", { agentId: "ag_2" }));

    expect((await restoredInNewWindow()).map((m) => m.clientMessageId)).toEqual(["mine"]);
    expect(Object.keys(localStorage).sort()).toEqual(["mine", "other-agent", "other-org", "other-user"].map((k) => CHAT_OUTBOX_KEY_PREFIX + k));
  });
});

describe("a chat's share of the outbox", () => {
  it("keeps what is owed, removes what is no longer, and leaves all of it stored when the chat ends", async () => {
    const link = fakeWindows().open(ADA).outbox.open("ag_1", () => {})!;
    const owed = (id: string, failed = false): OwedMessage => ({ clientMessageId: id, conversation: "ses_1", text: id, timestamp: 1, failed });
    link.keep([owed("a"), owed("b")]);
    link.keep([owed("b", true)]);
    expect(Object.keys(localStorage)).toEqual([CHAT_OUTBOX_KEY_PREFIX + "b"]);
    expect(JSON.parse(localStorage.getItem(CHAT_OUTBOX_KEY_PREFIX + "b")!)).toMatchObject({ ...ADA, agentId: "ag_1", failed: true });

    link.close();
    link.keep([]);
    expect(Object.keys(localStorage)).toEqual([CHAT_OUTBOX_KEY_PREFIX + "b"]);
  });

  it("says which messages no copy could be written of while storage is full, and writes them once it has room", () => {
    let full = true;
    const storage: Storage = {
      get length() {
        return localStorage.length;
      },
      key: (index) => localStorage.key(index),
      getItem: (key) => localStorage.getItem(key),
      setItem: (key, value) => {
        if (full) throw new DOMException("full", "QuotaExceededError");
        localStorage.setItem(key, value);
      },
      removeItem: (key) => localStorage.removeItem(key),
      clear: () => localStorage.clear(),
    };
    const outbox = new ChatOutbox(() => storage);
    outbox.setAccount(ADA);
    const link = outbox.open("ag_1", () => {})!;
    const owed = (id: string): OwedMessage => ({ clientMessageId: id, conversation: "ses_1", text: id, timestamp: 1, failed: false });

    expect(link.keep([owed("a")])).toEqual(new Set(["a"]));
    full = false;
    expect(link.keep([owed("a")])).toEqual(new Set());
    expect(Object.keys(localStorage)).toEqual([CHAT_OUTBOX_KEY_PREFIX + "a"]);
    link.close();
  });

  it("nothing is kept while nobody is signed in", () => {
    expect(fakeWindows().open(null).outbox.open("ag_1", () => {})).toBeNull();
  });
});
