import { render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";

import { FRAME_WORK, formattingBehind, takeWork, useFormattingTurn, waitForWork } from "./formatBudget";

/** Resolves at the start of a fresh frame's budget. */
const freshFrame = () => new Promise<void>((resolve) => waitForWork(resolve));

describe("the formatting work of a frame", () => {
  it("takes pieces until the frame's budget is spent, always the first, and the rest in a later frame", async () => {
    await freshFrame();
    expect(takeWork(FRAME_WORK * 3)).toBe(true);
    expect(takeWork(1)).toBe(false);
    await freshFrame();
    expect(takeWork(FRAME_WORK / 2)).toBe(true);
    expect(takeWork(FRAME_WORK / 2)).toBe(true);
    expect(takeWork(1)).toBe(false);
  });

  it("wakes a waiting piece once, and not after it stopped waiting", async () => {
    await freshFrame();
    const woken: string[] = [];
    waitForWork(() => woken.push("kept"));
    const forget = waitForWork(() => woken.push("forgotten"));
    forget();
    await freshFrame();
    await freshFrame();
    expect(woken).toEqual(["kept"]);
  });
});

function Piece({ id, text, work }: { id: string; text: string; work: number }) {
  const shown = useFormattingTurn(text, work);
  return <p data-testid={id}>{shown ?? "waiting"}</p>;
}

describe("useFormattingTurn", () => {
  it("shows what fits the frame, the rest in later frames, and keeps what was shown while a newer version waits", async () => {
    await freshFrame();
    const pieces = (texts: [string, string, string]) => (
      <>
        <Piece id="a" text={texts[0]} work={FRAME_WORK * 0.6} />
        <Piece id="b" text={texts[1]} work={FRAME_WORK * 0.6} />
        <Piece id="c" text={texts[2]} work={FRAME_WORK * 0.3} />
      </>
    );
    const view = render(pieces(["a1", "b1", "c1"]));
    expect([screen.getByTestId("a"), screen.getByTestId("b"), screen.getByTestId("c")].map((p) => p.textContent)).toEqual(["a1", "waiting", "c1"]);
    expect(formattingBehind()).toBe(true);
    await waitFor(() => expect(screen.getByTestId("b")).toHaveTextContent("b1"));
    await waitFor(() => expect(formattingBehind()).toBe(false));

    await freshFrame();
    takeWork(FRAME_WORK);
    view.rerender(pieces(["a2", "b1", "c1"]));
    expect(screen.getByTestId("a")).toHaveTextContent("a1");
    await waitFor(() => expect(screen.getByTestId("a")).toHaveTextContent("a2"));
    await waitFor(() => expect(formattingBehind()).toBe(false));
  });
});
