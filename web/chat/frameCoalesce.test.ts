// @vitest-environment node
import { describe, expect, it, vi } from "vitest";

import { coalescePerFrame, type FrameRequest } from "./frameCoalesce";

function manualFrames() {
  let pending: (() => void)[] = [];
  const request: FrameRequest = (callback) => {
    pending.push(callback);
    return () => {
      pending = pending.filter((c) => c !== callback);
    };
  };
  const frame = () => {
    const due = pending;
    pending = [];
    for (const callback of due) callback();
  };
  return { request, frame, waiting: () => pending.length };
}

describe("coalescePerFrame", () => {
  it.each([
    // changes in each frame, and the calls seen once that frame has run
    ["a lone change passes at once", [1], [1]],
    ["a burst passes once now and once at the next frame", [100, 0], [2, 2]],
    ["a steady stream passes once a frame", [5, 5, 5, 0], [2, 3, 4, 4]],
    ["a change after a quiet frame passes at once again", [3, 0, 1], [2, 2, 3]],
  ])("%s", (_, perFrame, callsAfterFrame) => {
    const frames = manualFrames();
    const onChange = vi.fn();
    const coalesced = coalescePerFrame(onChange, frames.request);
    const seen = perFrame.map((changes) => {
      for (let i = 0; i < changes; i++) coalesced.notify();
      frames.frame();
      return onChange.mock.calls.length;
    });
    expect(seen).toEqual(callsAfterFrame);
    // Nothing left waiting once the changes stop.
    expect(frames.waiting()).toBe(0);
  });

  it("lets an urgent change through at once, taking the waiting one with it", () => {
    const frames = manualFrames();
    const onChange = vi.fn();
    const coalesced = coalescePerFrame(onChange, frames.request);
    coalesced.notify();
    coalesced.notify();
    coalesced.notify(true);
    expect(onChange).toHaveBeenCalledTimes(2);
    frames.frame();
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it("drops a waiting call once cancelled", () => {
    const frames = manualFrames();
    const onChange = vi.fn();
    const coalesced = coalescePerFrame(onChange, frames.request);
    coalesced.notify();
    coalesced.notify();
    coalesced.cancel();
    frames.frame();
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(frames.waiting()).toBe(0);
  });
});
