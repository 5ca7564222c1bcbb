// @vitest-environment node
import { describe, expect, it } from "vitest";

import { countArrived, unansweredIds, type SentMessage } from "./delivery";
import type { ChatMessage } from "./types";

const user = (content: string, id = `s_${content}`) => ({ id, role: "user", content, timestamp: 1 });
const reply = (content: string) => ({ id: `r_${content}`, role: "assistant", content, timestamp: 1 });
const sent = (...texts: string[]): SentMessage[] => texts.map((text, i) => ({ messageId: `user-${i + 1}`, frame: { type: "message", text } }));

describe("countArrived", () => {
  it.each([
    { name: "the sent messages after the held ones", history: [user("old"), user("a"), reply("A"), user("b")], held: 1, sent: sent("a", "b", "c"), arrived: 2 },
    { name: "none when the same words were already held", history: [user("yes")], held: 1, sent: sent("yes"), arrived: 0 },
    { name: "a participant's message already shown is passed over", history: [user("a"), user("hi", "p1"), user("b")], held: 0, sent: sent("a", "b"), arrived: 2, shown: ["p1"] },
    { name: "records that are not user messages are passed over", history: [null, 7, reply("A"), user("a")], held: 0, sent: sent("a"), arrived: 1 },
    { name: "unknown when the held count is", history: [user("a")], held: null, sent: sent("a"), arrived: null },
    { name: "unknown when the history holds fewer than were held", history: [user("a")], held: 2, sent: sent("b"), arrived: null },
    { name: "unknown when a message nobody here sent comes first", history: [user("other"), user("a")], held: 0, sent: sent("a", "b"), arrived: null },
    { name: "unknown when more came than were sent", history: [user("a"), user("b")], held: 0, sent: sent("a"), arrived: null },
    { name: "unknown when no history came", history: undefined, held: 0, sent: sent("a"), arrived: null },
  ])("$name", ({ history, held, sent: list, arrived, shown = [] }) => {
    expect(countArrived(history, held, list, new Set(shown))).toBe(arrived);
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
