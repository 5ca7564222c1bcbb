// @vitest-environment node
import { describe, expect, it } from "vitest";

import { isStreamingDelta, messagesChangedAtEnd, onlyLastMessageChanged } from "./messageChange";
import { createInitialChatState } from "./reducer";
import type { ChatMessage, ChatTransportSnapshot } from "./types";

const message = (id: string, content: string, streaming?: boolean): ChatMessage => ({ id, role: "assistant", content, timestamp: 1, streaming });
const earlier = message("a", "hello");
const base: ChatTransportSnapshot = { ...createInitialChatState(), messages: [earlier, message("r", "Par", true)] };
const withMessages = (messages: ChatMessage[], more: Partial<ChatTransportSnapshot> = {}) => ({ ...base, ...more, messages });

describe("onlyLastMessageChanged", () => {
  it.each([
    ["the last message grew", [earlier, message("r", "Part")], true],
    ["a message was added", [earlier, message("r", "Par", true), message("s", "x")], false],
    ["the last message is another one", [earlier, message("s", "Par")], false],
    ["an earlier message changed", [message("a", "hello"), message("r", "Part")], false],
    ["the list emptied", [], false],
  ])("%s", (_, next, expected) => {
    expect(onlyLastMessageChanged(base.messages, next)).toBe(expected);
  });
});

describe("messagesChangedAtEnd", () => {
  const grown = message("r", "Part");
  const added = message("s", "x");
  it.each([
    ["the last message grew", [earlier, grown], [grown]],
    ["a message was added", [...base.messages, added], [added]],
    ["the last message grew and one was added", [earlier, grown, added], [grown, added]],
    ["nothing changed", base.messages, []],
    ["the last message is another one", [earlier, message("s", "Par")], null],
    ["an earlier message changed", [message("a", "hello"), grown], null],
    ["a message was taken away", [earlier], null],
    ["the list emptied", [], null],
  ])("%s", (_, next, expected) => {
    expect(messagesChangedAtEnd(base.messages, next)).toEqual(expected);
  });
});

describe("isStreamingDelta", () => {
  it.each([
    ["more text of the streaming reply", withMessages([earlier, message("r", "Part", true)]), true],
    ["the reply's end", withMessages([earlier, message("r", "Part")]), false],
    ["more text with a new agent state", withMessages([earlier, message("r", "Part", true)], { agentState: "thinking" }), false],
    ["a new message", withMessages([...base.messages, message("u", "hi")]), false],
  ])("%s", (_, next, expected) => {
    expect(isStreamingDelta(base, next)).toBe(expected);
  });
});
