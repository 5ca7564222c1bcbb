import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFetchBackedXhr } from "../../api/testing/xhrDoubles";

import { ChatComposer } from "./ChatComposer";
import { browseHistory, rememberSent, type ComposerHistory } from "./composerHistory";

describe("composer history", () => {
  it("stores a repeated text once and keeps the newest 50", () => {
    let history: ComposerHistory = { entries: [], cursor: 3 };
    history = rememberSent(history, "same");
    history = rememberSent(history, "same");
    expect(history).toEqual({ entries: ["same"], cursor: -1 });
    for (let i = 0; i < 51; i++) history = rememberSent(history, `t${i}`);
    expect(history.entries).toHaveLength(50);
    expect(history.entries[0]).toBe("t1");
    expect(history.entries.at(-1)).toBe("t50");
  });

  const entries = ["a", "b", "c"];
  it.each([
    ["Up, not browsing → newest", -1, "ArrowUp", "", { cursor: 2, text: "c" }],
    ["Up → one older", 2, "ArrowUp", "", { cursor: 1, text: "b" }],
    ["Up at the oldest stays", 0, "ArrowUp", "", { cursor: 0, text: "a" }],
    ["Down, not browsing → left to the input", -1, "ArrowDown", "", null],
    ["Down → one newer", 0, "ArrowDown", "", { cursor: 1, text: "b" }],
    ["Down past the newest → empty input", 2, "ArrowDown", "", { cursor: -1, text: "" }],
    ["Up with text in the input → left to the input", -1, "ArrowUp", "draft", null],
    ["Up on a recalled entry keeps browsing", 2, "ArrowUp", "c", { cursor: 1, text: "b" }],
    ["a blank input counts as empty", -1, "ArrowUp", "  ", { cursor: 2, text: "c" }],
  ] as const)("%s", (_name, cursor, key, input, expected) => {
    const step = browseHistory({ entries, cursor }, key, input);
    expect(step && { cursor: step.history.cursor, text: step.text }).toEqual(expected);
  });

  it("an empty history never browses", () => expect(browseHistory({ entries: [], cursor: -1 }, "ArrowUp", "")).toBeNull());
});

const file = (name: string, type = "text/plain", body = "data") => new File([body], name, { type });

function setup(props: Partial<Parameters<typeof ChatComposer>[0]> = {}) {
  const onSend = vi.fn();
  render(<ChatComposer onSend={onSend} {...props} />);
  return { onSend, input: screen.getByRole("textbox", { name: "Message" }) as HTMLTextAreaElement, user: userEvent.setup() };
}

afterEach(() => vi.unstubAllGlobals());

describe("ChatComposer keys", () => {
  it("Enter sends the trimmed text, Shift+Enter makes a new line, blank text is not sent", async () => {
    const { onSend, input, user } = setup();
    await user.type(input, "   ");
    await user.keyboard("{Enter}");
    expect(onSend).not.toHaveBeenCalled();
    await user.clear(input);
    await user.type(input, "  line one{Shift>}{Enter}{/Shift}line two  ");
    expect(input.value).toBe("  line one\nline two  ");
    await user.keyboard("{Enter}");
    expect(onSend).toHaveBeenCalledWith("line one\nline two", undefined);
    expect(input.value).toBe("");
  });

  it("ArrowUp on an empty input recalls sent texts; in a non-empty input it is the caret's", async () => {
    const { input, user } = setup();
    await user.type(input, "first{Enter}second{Enter}");
    await user.keyboard("{ArrowUp}");
    expect(input.value).toBe("second");
    await user.keyboard("{ArrowUp}");
    expect(input.value).toBe("first");
    await user.keyboard("{ArrowDown}{ArrowDown}");
    expect(input.value).toBe("");
    await user.type(input, "draft");
    await user.keyboard("{ArrowUp}");
    expect(input.value).toBe("draft");
  });

  it("Escape cancels; while streaming the stop button replaces send", async () => {
    const onCancel = vi.fn();
    const { input, user } = setup({ onCancel, isStreaming: true });
    await user.type(input, "{Escape}");
    expect(onCancel).toHaveBeenCalledTimes(1);
    await user.click(screen.getByRole("button", { name: "Stop generating" }));
    expect(onCancel).toHaveBeenCalledTimes(2);
    expect(screen.queryByRole("button", { name: "Send message" })).toBeNull();
  });

  it("reads Connecting... while disabled and refuses to send", async () => {
    const { onSend, input } = setup({ disabled: true });
    expect(input).toBeDisabled();
    expect(input.placeholder).toBe("Connecting...");
    expect(screen.getByRole("button", { name: "Send message" })).toBeDisabled();
    expect(onSend).not.toHaveBeenCalled();
  });

  it("pasted HTML becomes Markdown at the caret", async () => {
    const { input, user } = setup();
    await user.type(input, "AB");
    input.setSelectionRange(1, 1);
    fireEvent.paste(input, {
      clipboardData: {
        getData: (type: string) =>
          type === "text/html"
            ? "<h2>Title</h2><table><thead><tr><th>a</th></tr></thead><tbody><tr><td>1</td></tr></tbody></table><pre><code>x = 1</code></pre>"
            : "",
      },
    });
    expect(input.value).toBe("A## Title\n\n| a |\n| --- |\n| 1 |\n\n```\nx = 1\n```B");
  });
});

describe("ChatComposer attachments", () => {
  beforeEach(() => installFetchBackedXhr());
  const slots = (count: number) => ({
    attachments: Array.from({ length: count }, (_, i) => ({ id: `att_${i}`, uploadUrl: `https://up.test/${i}`, downloadUrl: `https://down.test/${i}` })),
  });

  async function attach(user: ReturnType<typeof userEvent.setup>, ...files: File[]) {
    await user.upload(screen.getByTestId("composer-file-input"), files);
  }

  it("uploads every file at once, then sends the attachments with the text", async () => {
    const gates: (() => void)[] = [];
    const put = vi.fn((_url: string, _init: RequestInit) => new Promise<Response>((resolve) => gates.push(() => resolve(new Response(null, { status: 200 })))));
    vi.stubGlobal("fetch", put);
    const getPresignedUrls = vi.fn(async () => slots(2));
    const { onSend, input, user } = setup({ getPresignedUrls });
    await attach(user, file("a.txt"), file("b.png", "image/png"));
    await user.type(input, "see files{Enter}");

    await waitFor(() => expect(put).toHaveBeenCalledTimes(2));
    expect(getPresignedUrls).toHaveBeenCalledWith([
      { filename: "a.txt", mimeType: "text/plain", size: 4 },
      { filename: "b.png", mimeType: "image/png", size: 4 },
    ]);
    const [, second] = put.mock.calls.find(([url]) => url === "https://up.test/1")!;
    expect([second.method, new Headers(second.headers).get("content-type")]).toEqual(["PUT", "image/png"]);
    expect(screen.getByRole("button", { name: "Uploading..." })).toBeDisabled();
    act(() => gates.forEach((open) => open()));

    await waitFor(() => expect(onSend).toHaveBeenCalledTimes(1));
    expect(onSend).toHaveBeenCalledWith("see files", [
      { id: "att_0", type: "file", mimeType: "text/plain", url: "https://down.test/0", filename: "a.txt", size: 4 },
      { id: "att_1", type: "image", mimeType: "image/png", url: "https://down.test/1", filename: "b.png", size: 4 },
    ]);
    expect(screen.queryByRole("list", { name: "Attached files" })).toBeNull();
  });

  it.each([
    ["a refused upload", async () => slots(2), (url: string) => (url.endsWith("/1") ? 403 : 200), "Upload failed for b.png: 403"],
    ["a failed presign", async () => Promise.reject(new Error("Failed to get upload URLs")), () => 200, "Failed to get upload URLs"],
    ["a presign with too few slots", async () => slots(1), () => 200, "Failed to get upload URLs"],
  ])("after %s nothing is sent, the error shows, the text and files stay", async (_name, presign, status, message) => {
    vi.stubGlobal("fetch", vi.fn(async (url: string) => new Response(null, { status: status(url) })));
    const { onSend, input, user } = setup({ getPresignedUrls: presign });
    await attach(user, file("a.txt"), file("b.png", "image/png"));
    await user.type(input, "keep me{Enter}");
    expect(await screen.findByRole("alert")).toHaveTextContent(message);
    expect(onSend).not.toHaveBeenCalled();
    expect(input.value).toBe("keep me");
    expect(screen.getByRole("button", { name: "Remove a.txt" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Remove b.png" })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Send message" })).toBeEnabled();
  });

  it("files are added to those chosen and can be removed; without presigning there is no attach button", async () => {
    const { user } = setup({ getPresignedUrls: async () => slots(0) });
    await attach(user, file("a.txt"));
    await attach(user, file("b.txt"));
    expect(screen.getAllByRole("listitem")).toHaveLength(2);
    await user.click(screen.getByRole("button", { name: "Remove a.txt" }));
    expect(screen.getAllByRole("listitem")).toHaveLength(1);
    render(<ChatComposer onSend={() => {}} />);
    expect(screen.getAllByRole("button", { name: "Attach file" })).toHaveLength(1);
  });
});
