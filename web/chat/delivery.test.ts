// @vitest-environment node
import { describe, expect, it } from "vitest";

import { arrivedIds, listWithWaiting, unansweredIds, type SentMessage } from "./delivery";
import type { ChatMessage } from "./types";

const user = (content: string, id = `s_${content}`, extra: Record<string, unknown> = {}) => ({ id, role: "user", content, timestamp: 1, ...extra });
const reply = (content: string) => ({ id: `r_${content}`, role: "assistant", content, timestamp: 1 });
const sent = (...texts: string[]): SentMessage[] =>
  texts.map((text, i) => ({ messageId: `user-${i + 1}`, frame: { type: "message", text, clientMessageId: `c${i + 1}` } }));
const ids = (...numbers: number[]) => numbers.map((n) => `user-${n}`);

describe("arrivedIds", () => {
  const held = (...heldIds: string[]) => new Set(heldIds);
  it.each([
    { name: "the sent messages after the held ones", history: [user("old"), user("a"), reply("A"), user("b")], held: held("s_old"), sent: sent("a", "b", "c"), arrived: ids(1, 2) },
    { name: "none when the same words were already held", history: [user("yes")], held: held("s_yes"), sent: sent("yes"), arrived: [] },
    { name: "a participant's message already shown is passed over", history: [user("a"), user("hi", "p1"), user("b")], held: held(), sent: sent("a", "b"), arrived: ids(1, 2), shown: ["p1"] },
    { name: "records that are not user messages are passed over", history: [null, 7, reply("A"), user("a")], held: held(), sent: sent("a"), arrived: ids(1) },
    { name: "messages another window wrote in between are passed over", history: [user("other"), user("a"), user("more"), user("b")], held: held(), sent: sent("a", "b", "c"), arrived: ids(1, 2) },
    { name: "held messages no longer in the history change nothing", history: [user("a")], held: held("gone", "s_old"), sent: sent("a"), arrived: ids(1) },
    { name: "one the service lost leaves the ones after it arrived", history: [user("b"), user("c")], held: held(), sent: sent("a", "b", "c"), arrived: ids(2, 3) },
    {
      name: "the same words twice, the first of them lost: one arrived, the other and the one between them told apart",
      history: [user("b", "h1"), user("a", "h2")],
      held: held(),
      sent: sent("a", "b", "a"),
      arrived: ids(2, 3),
    },
    { name: "another participant's same words are not this message", history: [user("ok", "p9", { senderId: "u_ann" })], held: held(), sent: sent("ok"), arrived: [] },
    {
      name: "with the client's ids kept, another window's same words are not this message",
      history: [user("yes", "h1", { clientMessageId: "other-window" })],
      held: held(),
      sent: sent("yes"),
      arrived: [],
    },
    {
      name: "with the client's ids kept, each message is found by its own id, wherever it stands",
      history: [user("b", "h1", { clientMessageId: "c2" }), user("a", "h2", { clientMessageId: "c1" })],
      held: held("h1", "h2"),
      sent: sent("a", "b", "c"),
      arrived: ids(1, 2),
    },
    { name: "with the client's ids kept, the held ones need not be known", history: [user("a", "h1", { clientMessageId: "c1" })], held: null, sent: sent("a"), arrived: ids(1) },
    { name: "nothing sent, nothing to find, even with the held ones unknown", history: [user("a")], held: null, sent: [], arrived: [] },
    { name: "unknown when messages went while the held ones were unknown", history: [user("a")], held: null, sent: sent("a"), arrived: null },
    { name: "unknown when no history came", history: undefined, held: held(), sent: sent("a"), arrived: null },
  ])("$name", ({ history, held: heldIds, sent: list, arrived, shown = [] }) => {
    const found = arrivedIds(history, heldIds, list, new Set(shown));
    expect(found === null ? null : [...found].sort()).toEqual(arrived);
  });
});

it("listWithWaiting puts the conversations left with waiting messages that the service does not list first, the latest left first", () => {
  const waiting = [
    { sessionId: "s3", count: 2, preview: "later", lastMessageAt: 3 },
    { sessionId: "s1", count: 1, preview: "listed", lastMessageAt: 1 },
    { sessionId: "s2", count: 1, preview: "earlier", lastMessageAt: 2 },
  ];
  const listed = [{ sessionId: "s1", title: "Stored" }];
  expect(listWithWaiting(listed, waiting)).toEqual([
    { sessionId: "s3", messageCount: 2, preview: "later", lastMessageAt: 3 },
    { sessionId: "s2", messageCount: 1, preview: "earlier", lastMessageAt: 2 },
    { sessionId: "s1", title: "Stored" },
  ]);
  expect(listWithWaiting(listed, [])).toBe(listed);
});

it("unansweredIds are the sent messages that no reply follows", () => {
  const messages: ChatMessage[] = [
    { id: "user-1", role: "user", content: "a", timestamp: 1 },
    { id: "r1", role: "assistant", content: "A", timestamp: 2 },
    { id: "user-2", role: "user", content: "b", timestamp: 3 },
    { id: "p1", role: "user", content: "hi", timestamp: 4, senderId: "s" },
    { id: "user-3", role: "user", content: "c", timestamp: 5 },
  ];
  expect(unansweredIds(messages, sent("a", "b", "c"))).toEqual(new Set(["user-2", "user-3"]));
});
