// @vitest-environment node
import { describe, expect, it } from "vitest";

import type { ActivityEntry, BrowserTakeover, ChatMessage } from "../types";
import { buildTimeline, dayLabel, keepUnchangedItems, rowStartAtOrBefore } from "./timeline";
import { extendTimeline, prependTimeline } from "./useTimeline";

const T0 = Date.UTC(2026, 5, 1, 12, 0, 0);
let counter = 0;
const msg = (role: ChatMessage["role"], offsetSeconds: number, content = "x"): ChatMessage => ({
  id: `m${++counter}`,
  role,
  content,
  timestamp: T0 + offsetSeconds * 1000,
});
const shape = (items: ReturnType<typeof buildTimeline>) =>
  items.map((item) => (item.type === "messages" ? `${item.role}×${item.messages.length}` : item.type));

describe("buildTimeline grouping", () => {
  it.each([
    ["119 s apart: one group", [msg("assistant", 0), msg("assistant", 119)], ["assistant×2"]],
    ["121 s apart: two groups", [msg("assistant", 0), msg("assistant", 121)], ["assistant×1", "assistant×1"]],
    ["a user message in between splits", [msg("assistant", 0), msg("user", 10), msg("assistant", 20)], ["assistant×1", "user×1", "assistant×1"]],
    // The window is measured from the group's last message, so a group may span more than two minutes.
    ["a chain of 100 s steps stays one group", [msg("user", 0), msg("user", 100), msg("user", 200), msg("user", 300)], ["user×4"]],
  ])("%s", (_name, messages, expected) => {
    expect(shape(buildTimeline(messages))).toEqual(expected);
  });

  it("orders by time and keeps messages, activity, takeovers in that order at equal times", () => {
    const thinking: ActivityEntry = { kind: "thinking", id: "th", text: "", ts: T0 + 5000 };
    const tool: ActivityEntry = { kind: "tool", id: "tool-1", toolCallId: "1", name: "bash", status: "done", ts: T0 + 5000 };
    const takeover: BrowserTakeover = { sessionId: "b1", agentId: "a", instructions: "help", status: "awaiting_human", ts: T0 + 5000 };
    const late = msg("assistant", 9);
    const same = msg("assistant", 5);
    const items = buildTimeline([late, same], [thinking, tool], [takeover]);
    expect(items.map((i) => i.type)).toEqual(["messages", "activity", "activity", "takeover", "messages"]);
    expect(items[0]).toMatchObject({ messages: [same], ts: same.timestamp });
    expect(items[1]).toMatchObject({ entry: thinking });
  });

  it("an activity entry ends the group before it", () => {
    const tool: ActivityEntry = { kind: "tool", id: "tool-1", toolCallId: "1", name: "bash", status: "done", ts: T0 + 1000 };
    expect(shape(buildTimeline([msg("assistant", 0), msg("assistant", 2)], [tool]))).toEqual(["assistant×1", "activity", "assistant×1"]);
  });
});

describe("extendTimeline", () => {
  const grow = (m: ChatMessage, text: string): ChatMessage => ({ ...m, content: m.content + text });

  it.each([
    ["a delta to the last message", (list: ChatMessage[]) => [...list.slice(0, -1), grow(list[list.length - 1], "more")]],
    ["a new message of the same speaker", (list: ChatMessage[]) => [...list, msg("assistant", 40)]],
    ["a new message of the other speaker", (list: ChatMessage[]) => [...list, msg("user", 41)]],
    ["a message past the group window", (list: ChatMessage[]) => [...list, msg("assistant", 500)]],
  ])("after %s gives what a rebuild gives and keeps earlier items", (_name, change) => {
    const before = [msg("user", 0), msg("assistant", 10), msg("user", 20), msg("assistant", 30)];
    const items = buildTimeline(before);
    const after = change(before);
    const extended = extendTimeline({ messages: before, items }, after);
    expect(extended).toEqual(buildTimeline(after));
    expect(extended?.[0]).toBe(items[0]);
    expect(extended?.[1]).toBe(items[1]);
  });

  it("declines a change that is not at the end, or a list that was out of order", () => {
    const before = [msg("user", 0), msg("assistant", 10)];
    const items = buildTimeline(before);
    expect(extendTimeline({ messages: before, items }, [grow(before[0], "!"), before[1]])).toBeNull();
    const unordered = [msg("user", 50), msg("assistant", 10)];
    expect(extendTimeline({ messages: unordered, items: buildTimeline(unordered) }, [...unordered, msg("user", 60)])).toBeNull();
  });
});

describe("the rows of a long conversation built from near its end", () => {
  // Runs of one speaker within and past the grouping window, so some messages begin rows and others join them.
  const conversation = () => {
    let at = 0;
    return Array.from({ length: 60 }, (_, i) => msg(i % 7 < 3 ? "assistant" : "user", (at += i % 11 === 0 ? 200 : 50)));
  };

  it("starts at a message that begins a row, so the rows built from there are the last rows of a whole build", () => {
    const messages = conversation();
    const whole = buildTimeline(messages);
    for (const wanted of [0, 1, 17, 30, 45, 59]) {
      const from = rowStartAtOrBefore(messages, wanted);
      expect(from).toBeLessThanOrEqual(wanted);
      if (wanted >= 17) expect(from).toBeGreaterThan(0);
      const tail = buildTimeline(messages.slice(from));
      expect(tail).toEqual(whole.slice(whole.length - tail.length));
    }
  });

  it("builds the whole of a conversation out of time order", () => {
    const messages = [msg("user", 100), msg("assistant", 10), msg("user", 200), msg("assistant", 300)];
    expect(rowStartAtOrBefore(messages, 3)).toBe(0);
  });

  it("puts earlier rows before the built ones as a whole build would, keeping those", () => {
    const messages = conversation();
    const later = rowStartAtOrBefore(messages, 40);
    const earlier = rowStartAtOrBefore(messages, 20);
    const built = messages.slice(later);
    const items = buildTimeline(built);
    const grown = prependTimeline({ messages: built, items }, messages.slice(earlier));
    expect(grown).toEqual(buildTimeline(messages.slice(earlier)));
    expect(grown?.slice(grown.length - items.length).every((item, i) => item === items[i])).toBe(true);
    expect(prependTimeline({ messages: built, items }, [msg("user", 0), ...built.slice(1)])).toBeNull();
  });
});

describe("keepUnchangedItems", () => {
  it("hands back the earlier item for what did not change and the new one for what did", () => {
    const [q, a, later, extra] = [msg("user", 0), msg("assistant", 10), msg("user", 300), msg("assistant", 400)];
    const tool: ActivityEntry = { kind: "tool", id: "tool-1", toolCallId: "1", name: "bash", status: "running", ts: T0 + 20_000 };
    const before = buildTimeline([q, a, later], [tool]);
    const grownReply = { ...a, content: "more" };
    const finished = { ...tool, status: "done" as const };
    const rebuilt = buildTimeline([q, grownReply, later, extra], [finished]);
    const after = keepUnchangedItems(before, rebuilt);
    expect(after).toEqual(rebuilt);
    expect(after.map((item, i) => item === before[i])).toEqual([true, false, false, true, false]);
  });
});

describe("dayLabel", () => {
  const now = new Date(2026, 5, 10, 9, 0).getTime();
  it.each([
    ["this morning", new Date(2026, 5, 10, 0, 5).getTime(), "Today"],
    ["yesterday evening", new Date(2026, 5, 9, 23, 30).getTime(), "Yesterday"],
  ])("%s reads %s", (_name, ts, label) => {
    expect(dayLabel(ts, now)).toBe(label);
  });

  it("older days name the weekday, and the year only when it is another year", () => {
    expect(dayLabel(new Date(2026, 5, 1, 12).getTime(), now, "en-US")).toBe("Mon, Jun 1");
    expect(dayLabel(new Date(2025, 11, 31, 12).getTime(), now, "en-US")).toBe("Wed, Dec 31, 2025");
  });
});
