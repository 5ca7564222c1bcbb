import { act, fireEvent, render, screen } from "@testing-library/react";
import { createRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Tooltip } from "./Tooltip";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe("Tooltip", () => {
  it("shows after the hover delay and describes the trigger", () => {
    render(
      <Tooltip content="Copy link">
        <button aria-describedby="hint">Copy</button>
      </Tooltip>,
    );
    const trigger = screen.getByRole("button");
    fireEvent.mouseEnter(trigger);
    wait(150);
    expect(screen.queryByRole("tooltip")).toBeNull();
    wait(60);
    const tip = screen.getByRole("tooltip");
    expect(tip).toHaveTextContent("Copy link");
    expect(tip.id).toMatch(/^tooltip-/);
    expect(trigger.getAttribute("aria-describedby")).toBe(`hint ${tip.id}`);
    fireEvent.mouseLeave(trigger);
    expect(screen.queryByRole("tooltip")).toBeNull();
    expect(trigger.getAttribute("aria-describedby")).toBe("hint");
  });

  it("shows at once on focus and hides on Escape, blur and click", () => {
    render(
      <Tooltip content="Info">
        <button>i</button>
      </Tooltip>,
    );
    const trigger = screen.getByRole("button");
    for (const hideWith of [
      () => fireEvent.keyDown(document, { key: "Escape" }),
      () => fireEvent.blur(trigger),
      () => fireEvent.click(trigger),
    ]) {
      fireEvent.focus(trigger);
      expect(screen.getByRole("tooltip")).toBeInTheDocument();
      hideWith();
      expect(screen.queryByRole("tooltip")).toBeNull();
    }
  });

  it("shows on a touch held for 500 ms", () => {
    render(
      <Tooltip content="Info">
        <button>i</button>
      </Tooltip>,
    );
    const trigger = screen.getByRole("button");
    fireEvent.touchStart(trigger);
    wait(499);
    expect(screen.queryByRole("tooltip")).toBeNull();
    wait(1);
    expect(screen.getByRole("tooltip")).toBeInTheDocument();
    fireEvent.touchEnd(trigger);
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it.each([[""], [null]])("never shows with content %j, nor when disabled", (content) => {
    render(
      <>
        <Tooltip content={content}>
          <button>a</button>
        </Tooltip>
        <Tooltip content="x" disabled>
          <button>b</button>
        </Tooltip>
      </>,
    );
    for (const button of screen.getAllByRole("button")) {
      fireEvent.focus(button);
      fireEvent.mouseEnter(button);
    }
    wait(500);
    expect(screen.queryByRole("tooltip")).toBeNull();
  });

  it("runs the child's own handlers first and keeps its ref", () => {
    const order: string[] = [];
    const ref = createRef<HTMLButtonElement>();
    render(
      <Tooltip content="Tip">
        <button ref={ref} onFocus={() => order.push("child")} onClick={() => order.push("click")}>
          x
        </button>
      </Tooltip>,
    );
    expect(ref.current).toBe(screen.getByRole("button"));
    fireEvent.focus(ref.current!);
    order.push(screen.queryByRole("tooltip") ? "shown" : "hidden");
    expect(order).toEqual(["child", "shown"]);
  });

  it("renders a non-element child unchanged", () => {
    render(<Tooltip content="Tip">plain</Tooltip>);
    expect(screen.getByText("plain")).toBeInTheDocument();
  });
});
