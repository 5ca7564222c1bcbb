// @vitest-environment node
import { describe, expect, it } from "vitest";

import type { ActivityEntry, BrowserTakeover, ChatMessage } from "../types";
import {
  buildTimeline,
  continuesGroup,
  dayLabel,
  filterMessages,
  keepUnchangedItems,
  ROW_MESSAGES,
  rowStartAtOrBefore,
  timelineRows,
} from "./timeline";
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

describe("the rows a long group is shown in", () => {
  const run = (count: number, from = 0) => Array.from({ length: count }, (_, i) => msg("user", from + i * 60));

  it("leaves a list of groups of a row's size as it is", () => {
    const items = buildTimeline([...run(ROW_MESSAGES), msg("assistant", 1_000), ...run(2, 2_000)]);
    expect(timelineRows(null, items).rows).toBe(items);
  });

  it("shows a longer group a message a row, each continuing the row before, the first at the group's time", () => {
    const group = run(ROW_MESSAGES + 1);
    const items = buildTimeline([msg("assistant", -500), ...group, msg("assistant", 5_000)]);
    const { rows } = timelineRows(null, items);
    expect(rows[0]).toBe(items[0]);
    expect(rows.at(-1)).toBe(items[2]);
    const parts = rows.slice(1, -1);
    expect(parts.map((row) => row.type === "messages" && row.messages)).toEqual(group.map((m) => [m]));
    expect(parts.map((row) => row.ts)).toEqual([items[1].ts, ...group.slice(1).map((m) => m.timestamp)]);
    expect(rows.map(continuesGroup)).toEqual([false, false, ...group.slice(1).map(() => true), false]);
  });

  it("keeps the rows of a long group that did not change as it grows, and makes new ones for what did", () => {
    const group = run(ROW_MESSAGES * 2);
    const first = timelineRows(null, buildTimeline(group));
    const last = group.at(-1)!;
    const grown = [...group.slice(0, -1), { ...last, content: "more" }, msg("user", group.length * 60)];
    const next = timelineRows(first, buildTimeline(grown));
    expect(next.rows.map((row, i) => row === first.rows[i])).toEqual([
      false, // the group's time moved on with it
      ...group.slice(1, -1).map(() => true),
      false, // its content changed
      false, // new
    ]);
    expect(next.rows.map(continuesGroup)).toEqual(grown.map((_, i) => i > 0));
  });
});

describe("the search", () => {
  const said = (...contents: string[]) => contents.map((content, i) => msg(i % 2 === 0 ? "user" : "assistant", i, content));
  // As it has always matched: the content and the query lower-cased, nothing else folded.
  const asBefore = (messages: ChatMessage[], query: string) => messages.filter((m) => m.content.toLowerCase().includes(query.toLowerCase()));
  const messages = said("Hello World", "hello there", "Déjà VU", "deja vu", "STRASSE", "Straße", "İstanbul", "ıi", "x");

  it.each([
    ["any case of the query", "HELLO"],
    ["any case of the content", "world"],
    ["accented letters in either case", "DÉJÀ"],
    ["an unaccented query does not find accented words", "deja"],
    ["ß stays ß", "ss"],
    ["a letter lower-cased into two", "i̇stanbul"],
    ["the dotless i stays itself", "ı"],
    ["nothing matching", "zebra"],
  ])("finds what it found before: %s", (_name, query) => {
    expect(filterMessages(messages, query)).toEqual(asBefore(messages, query));
  });

  it("shows every message for an empty query, and follows a list that changed and queries that came back", () => {
    expect(filterMessages(messages, "")).toBe(messages);
    expect(filterMessages(messages, undefined)).toBe(messages);
    expect(filterMessages(messages, "vu")).toHaveLength(2);
    expect(filterMessages(messages, "hello")).toHaveLength(2);
    expect(filterMessages(messages, "vu")).toHaveLength(2);
    // A message whose content changed (a reply that grew) is a new message with the same id.
    const edited = messages.map((m) => (m.content === "x" ? { ...m, content: "x and vu" } : m));
    expect(filterMessages(edited, "vu").map((m) => m.content)).toEqual(["Déjà VU", "deja vu", "x and vu"]);
    expect(filterMessages(messages, "vu").map((m) => m.content)).toEqual(["Déjà VU", "deja vu"]);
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
