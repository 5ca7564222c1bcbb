// @vitest-environment node
import { describe, expect, it } from "vitest";

import { freshLedger, historyVerdict, listWithWaiting, standings, unansweredIds, type SentMessage, type Standing } from "./delivery";
import type { ChatMessage } from "./types";

const user = (content: string, id = `s_${content}`, extra: Record<string, unknown> = {}) => ({ id, role: "user", content, timestamp: 1, ...extra });
const reply = (content: string) => ({ id: `r_${content}`, role: "assistant", content, timestamp: 1 });
const sent = (...texts: string[]): SentMessage[] =>
  texts.map((text, i) => ({ messageId: `user-${i + 1}`, frame: { type: "message", text, clientMessageId: `c${i + 1}` } }));
const ids = (...numbers: number[]) => numbers.map((n) => `user-${n}`);
/** The same messages, taken up from a page that has ended, where they stood there. */
const takenUp = (standing: Standing | null, ...texts: string[]) => sent(...texts).map((m) => ({ ...m, standing }));

describe("historyVerdict", () => {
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
    { name: "none told about when messages went while the held ones were unknown", history: [user("a")], held: null, sent: sent("a"), arrived: [], untold: ids(1) },
    {
      name: "one taken up is found after where it stood, though the history this page holds has it already",
      history: [user("earlier", "g1"), user("one", "g2")],
      held: held("g1", "g2"),
      sent: takenUp({ after: "g1", earlierCopies: 0 }, "one"),
      arrived: ids(1),
    },
    { name: "one taken up is missing when nothing after where it stood is it", history: [user("one", "g1")], held: held("g1"), sent: takenUp({ after: "g1", earlierCopies: 0 }, "one"), arrived: [] },
    {
      name: "one taken up that stood behind an answered message of the same words is not that message",
      history: [user("earlier", "g1"), user("yes", "g2")],
      held: held("g1", "g2"),
      sent: takenUp({ after: "g1", earlierCopies: 1 }, "yes"),
      arrived: [],
    },
    {
      name: "two of the same words taken up from one page stand behind the earlier copy once",
      history: [user("earlier", "g1"), user("yes", "g2"), user("yes", "g3")],
      held: null,
      sent: takenUp({ after: "g1", earlierCopies: 1 }, "yes", "yes"),
      arrived: ids(1),
    },
    { name: "one taken up from a history that held none of the user's messages", history: [user("a", "g1")], held: null, sent: takenUp({ after: null, earlierCopies: 0 }, "a"), arrived: ids(1) },
    { name: "one taken up is not told about when where it stood is no longer in the history", history: [user("a", "g2")], held: null, sent: takenUp({ after: "g1", earlierCopies: 0 }, "a"), arrived: [], untold: ids(1) },
    { name: "one taken up is not told about when its page did not know where it stood", history: [user("a", "g2")], held: held(), sent: takenUp(null, "a"), arrived: [], untold: ids(1) },
    { name: "one taken up, by the client's ids, wherever it stood", history: [user("a", "g2", { clientMessageId: "c1" })], held: null, sent: takenUp(null, "a"), arrived: ids(1) },
  ])("$name", ({ history, held: heldIds, sent: list, arrived, untold = [], shown = [] }) => {
    const verdict = historyVerdict(history, heldIds, list, new Set(shown));
    expect(verdict && { arrived: [...verdict.arrived.keys()].sort(), untold: [...verdict.untold].sort() }).toEqual({ arrived, untold });
  });

  it("gives each message that arrived with the id the history holds it by", () => {
    const history = [user("a", "h1", { clientMessageId: "c1" }), user("b", "h2")];
    expect(historyVerdict(history, new Set(), sent("a"), new Set())?.arrived).toEqual(new Map([["user-1", "h1"]]));
    expect(historyVerdict([user("a", "h3")], new Set(), sent("a"), new Set())?.arrived).toEqual(new Map([["user-1", "h3"]]));
  });

  it("is null when no history came", () => {
    expect(historyVerdict(undefined, new Set(), sent("a"), new Set())).toBeNull();
  });
});

describe("standings", () => {
  it("the owed messages of a ledger stand after the last held one and behind the answered ones of the same words; one taken up keeps its own", () => {
    const [answered, other, owed, queued, different] = sent("yes", "no", "yes", "yes", "maybe");
    const elsewhere = { ...sent("elsewhere")[0], messageId: "user-9", standing: { after: "x1", earlierCopies: 2 } };
    const ledger = { ...freshLedger("s1", new Set(["h1", "h2"])), sent: [answered, other, elsewhere, owed] };
    expect(standings(ledger, new Set(["user-3", "user-9"]), [queued, different])).toEqual(
      new Map([
        ["user-9", { after: "x1", earlierCopies: 2 }],
        ["user-3", { after: "h2", earlierCopies: 1 }],
        ["user-4", { after: "h2", earlierCopies: 1 }],
        ["user-5", { after: "h2", earlierCopies: 0 }],
      ]),
    );
    expect(standings({ ...ledger, held: new Set() }, new Set(["user-3"]), []).get("user-3")).toEqual({ after: null, earlierCopies: 1 });
    expect(standings({ ...ledger, held: null }, new Set(["user-3"]), []).get("user-3")).toBeNull();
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
