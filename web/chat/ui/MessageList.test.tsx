import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import type { ActivityEntry, ChatMessage } from "../types";
import { createMarkdownComponents } from "../../ui/markdown/markdownComponents";
import { untilFormatted } from "../testing/formatted";
import { BUILT_MESSAGES, MessageList } from "./MessageList";
import { buildTimeline } from "./timeline";

const openExternalUrl = vi.fn(async (_url: string) => {});
vi.mock("../../native", () => ({ openExternalUrl: (url: string) => openExternalUrl(url) }));
vi.mock("./timeline", async (importOriginal) => {
  const actual = await importOriginal<typeof import("./timeline")>();
  return { ...actual, buildTimeline: vi.fn(actual.buildTimeline) };
});

const NOW = Date.now();
const message = (id: string, role: ChatMessage["role"], content: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  role,
  content,
  timestamp: NOW - 60_000 + Number(id.replace(/\D/g, "") || 0) * 1000,
  ...extra,
});

describe("Markdown in bubbles", () => {
  it("keeps a hostile reply inert: raw HTML as text, unsafe links not links, app paths navigate, web links leave through the host", () => {
    const onNavigate = vi.fn();
    const content = [
      '<img src=x onerror="window.__pwned = 1">',
      "",
      "[js](javascript:alert(1)) [proto](//evil.example) [app](/agents) [web](https://example.com/docs)",
    ].join("\n");
    render(<MessageList messages={[message("m1", "assistant", content)]} isStreaming={false} markdownComponents={createMarkdownComponents({ onNavigate })} />);

    expect(document.querySelector("img")).toBeNull();
    expect(screen.getByText(/<img src=x onerror=/)).toBeInTheDocument();
    for (const text of ["js", "proto"]) expect(screen.getByText(text).closest("a")).toBeNull();

    fireEvent.click(screen.getByRole("link", { name: "app" }));
    expect(onNavigate).toHaveBeenCalledWith("/agents");
    const web = screen.getByRole("link", { name: "web" });
    expect(web).toHaveAttribute("rel", "noopener noreferrer");
    fireEvent.click(web);
    expect(openExternalUrl).toHaveBeenCalledWith("https://example.com/docs");
  });

  it("renders GFM tables, highlighted fenced code, plain fences as blocks and inline code inline", async () => {
    const content = "| a | b |\n|---|---|\n| 1 | 2 |\n\n```ts\nconst x: number = 1;\n```\n\n```\nplain\n  indented\n```\n\nuse `inline` here";
    render(<MessageList messages={[message("m1", "assistant", content)]} isStreaming={false} markdownComponents={createMarkdownComponents()} />);
    expect(screen.getByRole("table")).toBeInTheDocument();
    const blocks = screen.getAllByTestId("code-block");
    expect(blocks).toHaveLength(2);
    expect(within(blocks[0]).getByText("ts")).toBeInTheDocument();
    const keyword = () => Array.from(blocks[0].querySelectorAll<HTMLElement>("span.token")).find((s) => s.textContent === "const");
    await waitFor(() => expect(keyword()?.style.color).toBeTruthy());
    expect(within(blocks[1]).getByTestId("code-body").textContent).toBe("plain\n  indented");
    expect(screen.getByText("inline").tagName).toBe("CODE");
    expect(screen.getByText("inline").closest("[data-testid=code-block]")).toBeNull();
  });

  it("shows attachments: images and files with web URLs as links, others without", () => {
    const attachments = [
      { id: "a1", type: "image" as const, mimeType: "image/png", url: "https://objects.test/p.png", filename: "p.png", size: 10 },
      { id: "a2", type: "file" as const, mimeType: "text/plain", url: "javascript:alert(1)", filename: "evil.txt", size: 2048 },
    ];
    render(<MessageList messages={[message("m1", "assistant", "files", { attachments })]} isStreaming={false} />);
    expect(screen.getByRole("img", { name: "p.png" })).toHaveAttribute("src", "https://objects.test/p.png");
    expect(screen.getByText("evil.txt").closest("a")).toBeNull();
    expect(screen.getByText("2.0 KB")).toBeInTheDocument();
  });
});

describe("MessageList states", () => {
  it("thinking shows until a message streams; the caret shows only while it streams", () => {
    const user = message("m1", "user", "hello");
    const { rerender } = render(<MessageList messages={[user]} isStreaming />);
    expect(screen.getByRole("status", { name: "Agent is thinking" })).toBeInTheDocument();
    rerender(<MessageList messages={[user, message("m2", "assistant", "Hel", { streaming: true })]} isStreaming />);
    expect(screen.queryByRole("status", { name: "Agent is thinking" })).toBeNull();
    expect(screen.getByTestId("streaming-caret")).toBeInTheDocument();
    rerender(<MessageList messages={[user, message("m2", "assistant", "Hello")]} isStreaming={false} />);
    expect(screen.queryByTestId("streaming-caret")).toBeNull();
  });

  it("suggestions show when not streaming and hand the suggestion over", () => {
    const onSelect = vi.fn();
    const suggestions = [{ label: "Say hi", action: { type: "reply" as const, text: "hi" } }];
    const messages = [message("m1", "assistant", "ok")];
    const { rerender } = render(<MessageList messages={messages} isStreaming suggestions={suggestions} onSuggestionSelect={onSelect} />);
    expect(screen.queryByRole("button", { name: "Say hi" })).toBeNull();
    rerender(<MessageList messages={messages} isStreaming={false} suggestions={suggestions} onSuggestionSelect={onSelect} />);
    fireEvent.click(screen.getByRole("button", { name: "Say hi" }));
    expect(onSelect).toHaveBeenCalledWith(suggestions[0]);
  });

  it("a search without a match says so; clearing it brings activity back", () => {
    const activity: ActivityEntry[] = [{ kind: "tool", id: "tool-1", toolCallId: "1", name: "read_file", status: "interrupted", ts: NOW - 30_000 }];
    const messages = [message("m1", "assistant", "Alpha")];
    const { rerender } = render(<MessageList messages={messages} isStreaming={false} activity={activity} searchQuery="zeta" />);
    expect(screen.getByText("No messages match “zeta”")).toBeInTheDocument();
    rerender(<MessageList messages={messages} isStreaming={false} activity={activity} />);
    expect(screen.getByText("Read File")).toBeInTheDocument();
    expect(screen.getByText("stopped")).toBeInTheDocument();
  });

  it("empty, it shows the empty state with its defaults", () => {
    render(<MessageList messages={[]} isStreaming={false} />);
    expect(screen.getByText("Send a message to get started")).toBeInTheDocument();
    expect(screen.getByText("Your agent is ready to chat")).toBeInTheDocument();
  });

  it("a chain of three tools draws the rail through all of them; a lone tool has none", () => {
    const tool = (n: number, ts: number): ActivityEntry => ({ kind: "tool", id: `tool-${n}`, toolCallId: `${n}`, name: "bash", status: "done", ts });
    render(
      <MessageList
        messages={[message("m9", "assistant", "after")]}
        isStreaming={false}
        activity={[tool(1, NOW - 59_000), tool(2, NOW - 58_500), tool(3, NOW - 58_000)]}
      />,
    );
    const rails = screen.getAllByTestId("tool-rail");
    expect(rails).toHaveLength(3);
    expect(rails[0].style.top).toBe("0.85rem");
    expect(rails[1].style.top).toBe("0px");
    expect(rails[1].style.bottom).toBe("0px");
    expect(rails[2].style.bottom).toBe("calc(100% - 0.85rem)");
  });
});

describe("MessageList follow-bottom", () => {
  function scrolledUp(list: HTMLElement, distance: number) {
    Object.defineProperty(list, "scrollHeight", { configurable: true, value: 2000 });
    Object.defineProperty(list, "clientHeight", { configurable: true, value: 500 });
    // The user comes from the bottom, where following began.
    list.scrollTop = 1500;
    fireEvent.scroll(list);
    list.scrollTop = 1500 - distance;
    fireEvent.scroll(list);
  }

  it("scrolled up, new messages count on the button; back at the bottom it goes away", () => {
    const base = [message("m1", "user", "a"), message("m2", "assistant", "b")];
    const { rerender } = render(<MessageList messages={base} isStreaming={false} />);
    const list = screen.getByTestId("message-list");
    scrolledUp(list, 300);
    const more = [...base, message("m3", "user", "c"), message("m4", "assistant", "d"), message("m5", "user", "e")];
    rerender(<MessageList messages={more} isStreaming={false} />);
    expect(screen.getByRole("button", { name: "Scroll to 3 new messages" })).toBeInTheDocument();
    act(() => scrolledUp(list, 40));
    expect(screen.queryByRole("button", { name: /Scroll to/ })).toBeNull();
  });

  it("within 80 px of the bottom it keeps following and shows no button", () => {
    const base = [message("m1", "user", "a")];
    const { rerender } = render(<MessageList messages={base} isStreaming={false} />);
    scrolledUp(screen.getByTestId("message-list"), 79);
    rerender(<MessageList messages={[...base, message("m2", "assistant", "b")]} isStreaming={false} />);
    expect(screen.queryByRole("button", { name: /Scroll to/ })).toBeNull();
  });
});

describe("a long conversation while it changes", () => {
  it("keeps the element of every row when messages arrive, a reply grows and activity lands between rows", () => {
    // Alternating speakers: a row per message, enough rows for several groups.
    const base = Array.from({ length: 60 }, (_, i) => message(`m${i}`, i % 2 === 0 ? "user" : "assistant", `message ${i}`));
    const { rerender } = render(<MessageList messages={base} isStreaming={false} />);
    const elementOf = (text: string) => screen.getByText(text).closest("[data-testid=chat-message]");
    const before = base.map((m) => elementOf(m.content));

    const tool: ActivityEntry = { kind: "tool", id: "tool-1", toolCallId: "1", name: "bash", status: "done", ts: base[30].timestamp + 1 };
    const grown = [...base.slice(0, -1), { ...base[59], content: "message 59 and more" }, message("m60", "user", "message 60")];
    rerender(<MessageList messages={grown} isStreaming={false} activity={[tool]} />);

    expect(screen.getByText("Bash")).toBeInTheDocument();
    expect(elementOf("message 59 and more")).toBe(before[59]);
    base.slice(0, 59).forEach((m, i) => expect(elementOf(m.content), m.content).toBe(before[i]));
  });
});

/** Questions and answers half a minute apart, up to now; `contentOf` writes message `i`. */
const longConversation = (count: number, contentOf: (i: number) => string): ChatMessage[] =>
  Array.from({ length: count }, (_, i) => ({
    id: `l${i}`,
    role: i % 2 === 0 ? "user" : "assistant",
    content: contentOf(i),
    timestamp: NOW - (count - i) * 30_000,
  }));

/** The most messages a timeline was built of since the count was last cleared. */
const mostBuilt = () => Math.max(...vi.mocked(buildTimeline).mock.calls.map(([given]) => given.length));

describe("a conversation of 50,000 messages", () => {
  it("opens with the rows of its last messages built and shown, the earlier ones standing as space until the reader comes near", () => {
    const count = 50_000;
    const messages = longConversation(count, (i) => `Line ${i}`);
    vi.mocked(buildTimeline).mockClear();
    render(<MessageList messages={messages} isStreaming={false} />);
    expect(mostBuilt()).toBeLessThanOrEqual(BUILT_MESSAGES);
    expect(screen.getByText(`Line ${count - 1}`)).toBeInTheDocument();
    expect(screen.getAllByTestId("chat-message").length).toBeLessThan(200);
  });
});

describe("a search in a long conversation", () => {
  // The questions alone are one speaker's messages a minute apart: one group.
  const count = 6_000;
  const messages = longConversation(count, (i) => (i % 2 === 0 ? `Question ${i}` : `Answer ${i}`));

  it("that keeps thousands of one speaker's messages shows the rows near the end, and clearing it builds the last messages again", () => {
    const { rerender } = render(<MessageList messages={messages} isStreaming={false} searchQuery="question" />);
    expect(screen.getByText(`Question ${count - 2}`)).toBeInTheDocument();
    expect(screen.getAllByTestId("chat-message").length).toBeLessThan(200);

    vi.mocked(buildTimeline).mockClear();
    rerender(<MessageList messages={messages} isStreaming={false} />);
    expect(screen.getByText(`Answer ${count - 1}`)).toBeInTheDocument();
    expect(mostBuilt()).toBeLessThanOrEqual(BUILT_MESSAGES);
  });
});

describe("a group of one speaker's messages longer than a row", () => {
  it("looks as one group: one day separator before it, its bubbles after the first grouped and a group's gap only around it", () => {
    const midnight = new Date(NOW);
    midnight.setHours(0, 0, 0, 0);
    // Twenty messages a minute apart over midnight, between two replies.
    const run = Array.from({ length: 20 }, (_, i) => message(`m${i + 1}`, "user", `part ${i}`, { timestamp: midnight.getTime() - 600_000 + i * 60_000 }));
    const messages = [
      message("m0", "assistant", "before", { timestamp: midnight.getTime() - 3_600_000 }),
      ...run,
      message("m21", "assistant", "after", { timestamp: midnight.getTime() + 3_600_000 }),
    ];
    const { container } = render(<MessageList messages={messages} isStreaming={false} />);
    const bubbles = screen.getAllByTestId("chat-message");
    expect(bubbles.map((b) => b.textContent)).toEqual(messages.map((m) => m.content));
    const tight = (bubble: HTMLElement) => (bubble.firstElementChild as HTMLElement).style.borderTopRightRadius !== "";
    expect(bubbles.slice(1, -1).map(tight)).toEqual(run.map((_, i) => i > 0));
    // The day of a group is its last message's: one separator for the day before, one before the group, none inside it.
    const order = Array.from(container.querySelectorAll('[role="separator"], [data-testid="chat-message"]'), (e) =>
      e.getAttribute("role") === "separator" ? "|" : e.textContent,
    );
    expect(order).toEqual(["|", "before", "|", ...run.map((m) => m.content), "after"]);
    // A gap between groups stands above a group only, not between the bubbles of one.
    const rowOf = (bubble: HTMLElement) => bubble.closest("[data-group-key] > *")!;
    const gapped = bubbles.filter((bubble) => rowOf(bubble).classList.contains("mt-3"));
    expect(gapped.map((b) => b.textContent)).toEqual(["after"]);
  });
});

describe("bubbles that survive what they are given", () => {
  it("a message whose rendering throws falls back to its text; the others render as usual", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const throwing = {
      ...createMarkdownComponents({ onNavigate: () => {} }),
      em: () => {
        throw new Error("renderer broke");
      },
    };
    render(
      <MessageList
        messages={[message("m1", "assistant", "fine **bold**"), message("m2", "assistant", "an *emphasised* word")]}
        isStreaming={false}
        markdownComponents={throwing}
      />,
    );
    expect(screen.getByText("bold").tagName).toBe("STRONG");
    expect(screen.getByTestId("message-as-text")).toHaveTextContent("an *emphasised* word");
    error.mockRestore();
  });

  it("formats a reopened session's replies a frame's work at a time, all of them in the end", async () => {
    const reply = Array.from({ length: 30 }, (_, p) => `Step ${p}: **bold**, a [link](https://example.com/${p}) and \`code\`.`).join("\n\n");
    const messages = Array.from({ length: 12 }, (_, i) => message(`m${i}`, "assistant", reply, { timestamp: NOW - 3_600_000 + i * 300_000 }));
    const { container } = render(<MessageList messages={messages} isStreaming={false} />);
    const formatted = () => container.querySelectorAll("strong").length;
    expect(formatted()).toBeGreaterThan(0);
    expect(formatted()).toBeLessThan(12 * 30);
    await untilFormatted();
    expect(formatted()).toBe(12 * 30);
  });

  it("shows a block nested past the limit as text", () => {
    const deep = ">".repeat(3000) + " deep";
    render(<MessageList messages={[message("m1", "assistant", `Intro\n\n${deep}`)]} isStreaming={false} />);
    expect(screen.getByTestId("markdown-as-text")).toHaveTextContent(deep);
    expect(screen.getByText("Intro").tagName).toBe("P");
  });

  it.each([
    ["a paragraph", "Hello there", "P"],
    ["bold text at the end", "Hello **wor**", "STRONG"],
    ["a list item", "- one\n- tw", "LI"],
  ])("puts the streaming caret right after the last character of %s", (_name, content, parentTag) => {
    render(<MessageList messages={[message("m1", "assistant", content, { streaming: true })]} isStreaming />);
    const caret = screen.getByTestId("streaming-caret");
    expect(caret.parentElement?.tagName).toBe(parentTag);
    expect(caret.nextSibling).toBeNull();
  });

  it("keeps the line breaks of the user's own message, not of the agent's", () => {
    render(
      <MessageList
        messages={[message("m1", "user", "first line\nsecond line"), message("m2", "assistant", "one\ntwo")]}
        isStreaming={false}
      />,
    );
    const [user, agent] = screen.getAllByTestId("chat-message");
    expect(user.querySelectorAll("br")).toHaveLength(1);
    expect(agent.querySelectorAll("br")).toHaveLength(0);
  });

  it("marks a message that waits as sending, one that could not go as not sent, one the history could not settle as not confirmed and one it cannot tell about as such, each with its ways to act", () => {
    const onResend = vi.fn();
    const onCheck = vi.fn();
    const onDiscard = vi.fn();
    render(
      <MessageList
        messages={[
          message("m1", "user", "queued", { delivery: "pending" }),
          message("m2", "user", "lost", { delivery: "failed" }),
          message("m3", "user", "unsure", { delivery: "unconfirmed" }),
          message("m4", "user", "untold", { delivery: "unknown" }),
        ]}
        isStreaming={false}
        onResendMessage={onResend}
        onCheckMessage={onCheck}
        onDiscardMessage={onDiscard}
      />,
    );
    const [queued, lost, unsure, untold] = screen.getAllByTestId("message-delivery");
    expect(queued).toHaveTextContent("Sending…");
    expect(within(queued).queryByRole("button")).toBeNull();
    expect(lost).toHaveTextContent("Not sent");
    expect(unsure).toHaveTextContent("Not confirmed");
    expect(untold).toHaveTextContent("Couldn't tell whether it arrived: sent again, it may show twice");
    // A message that may have arrived is offered to be sent again only where nothing else can tell.
    expect(within(unsure).queryByRole("button", { name: "Send again" })).toBeNull();
    expect(within(untold).queryByRole("button", { name: "Check again" })).toBeNull();
    fireEvent.click(within(lost).getByRole("button", { name: "Send again" }));
    fireEvent.click(within(unsure).getByRole("button", { name: "Check again" }));
    fireEvent.click(within(untold).getByRole("button", { name: "Send again" }));
    fireEvent.click(within(lost).getByRole("button", { name: "Discard" }));
    fireEvent.click(within(untold).getByRole("button", { name: "Discard" }));
    expect(onResend.mock.calls).toEqual([["m2"], ["m4"]]);
    expect(onCheck.mock.calls).toEqual([["m3"]]);
    expect(onDiscard.mock.calls).toEqual([["m2"], ["m4"]]);
  });

  it("says of a marked message that it could not be kept on this device", () => {
    render(
      <MessageList
        messages={[message("m1", "user", "unkept", { delivery: "pending", notKept: true }), message("m2", "user", "kept", { delivery: "pending" })]}
        isStreaming={false}
      />,
    );
    const [unkept, kept] = screen.getAllByTestId("chat-message");
    expect(unkept).toHaveTextContent("Couldn't keep a copy on this device: closing the app loses it.");
    expect(kept).not.toHaveTextContent("Couldn't keep");
  });
});
