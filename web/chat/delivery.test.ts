// @vitest-environment node
import { describe, expect, it } from "vitest";

import { countArrived, unansweredIds, type SentMessage } from "./delivery";
import type { ChatMessage } from "./types";

const user = (content: string, id = `s_${content}`) => ({ id, role: "user", content, timestamp: 1 });
const reply = (content: string) => ({ id: `r_${content}`, role: "assistant", content, timestamp: 1 });
const sent = (...texts: string[]): SentMessage[] => texts.map((text, i) => ({ messageId: `user-${i + 1}`, frame: { type: "message", text } }));

describe("countArrived", () => {
  const held = (...ids: string[]) => new Set(ids);
  it.each([
    { name: "the sent messages after the held ones", history: [user("old"), user("a"), reply("A"), user("b")], held: held("s_old"), sent: sent("a", "b", "c"), arrived: 2 },
    { name: "none when the same words were already held", history: [user("yes")], held: held("s_yes"), sent: sent("yes"), arrived: 0 },
    { name: "a participant's message already shown is passed over", history: [user("a"), user("hi", "p1"), user("b")], held: held(), sent: sent("a", "b"), arrived: 2, shown: ["p1"] },
    { name: "records that are not user messages are passed over", history: [null, 7, reply("A"), user("a")], held: held(), sent: sent("a"), arrived: 1 },
    { name: "messages another window wrote in between are passed over", history: [user("other"), user("a"), user("more"), user("b")], held: held(), sent: sent("a", "b", "c"), arrived: 2 },
    { name: "held messages no longer in the history change nothing", history: [user("a")], held: held("gone", "s_old"), sent: sent("a"), arrived: 1 },
    { name: "only what follows the first missing one is missing too", history: [user("b")], held: held(), sent: sent("a", "b"), arrived: 0 },
    { name: "nothing sent, nothing to find, even with the held ones unknown", history: [user("a")], held: null, sent: [], arrived: 0 },
    { name: "unknown when messages went while the held ones were unknown", history: [user("a")], held: null, sent: sent("a"), arrived: null },
    { name: "unknown when no history came", history: undefined, held: held(), sent: sent("a"), arrived: null },
  ])("$name", ({ history, held: heldIds, sent: list, arrived, shown = [] }) => {
    expect(countArrived(history, heldIds, list, new Set(shown))).toBe(arrived);
  });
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
