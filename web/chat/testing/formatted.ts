import { act } from "@testing-library/react";

import { piecesBehind, waitForWork } from "../../ui/markdown/formatBudget";

/** Resolves once the next frame's budget has been spent and what it formatted is on the page. */
const formattingFrame = () => act(() => new Promise<void>((resolve) => waitForWork(resolve)));

/**
 * Resolves once no Markdown on the page waits for a frame to be formatted any
 * more. Each frame formats at least one waiting piece, so the wait is counted
 * in frames, a generous multiple of the pieces that wait: a busy machine takes
 * longer over each frame, but needs no more of them.
 */
export async function untilFormatted(): Promise<void> {
  const frames = 2 * piecesBehind() + 10;
  for (let frame = 0; piecesBehind() > 0; frame += 1) {
    if (frame === frames) throw new Error(`Markdown still waits to be formatted after ${frames} frames`);
    await formattingFrame();
  }
}
