// Formatting a message (parsing its Markdown, rendering the elements, laying
// them out, colouring its code) costs far more than its text suggests. Each
// frame may spend a budget of that work; a piece that does not fit waits for a
// later frame and shows its text meanwhile. A long reply, or a session
// reopened with many of them, is then formatted in slices across frames
// instead of in one task that holds the window.

import { useEffect, useReducer, useRef } from "react";

/**
 * Formatting work one frame may spend, in the units of the estimates handed
 * to `takeWork` (about a microsecond of a warmed-up engine each). A piece
 * alone in its frame is always taken, so no piece should be estimated above it.
 */
export const FRAME_WORK = 50_000;

let spent = 0;
let resetQueued = false;
const waiting = new Set<() => void>();
/** Mounted components showing less than they were given. */
let behindCount = 0;

function nextFrame(callback: () => void): void {
  // A hidden window draws no frames; it formats at the pace of its timers instead.
  if (typeof requestAnimationFrame === "function" && document.visibilityState === "visible") requestAnimationFrame(callback);
  else setTimeout(callback, 0);
}

function queueReset(): void {
  if (resetQueued) return;
  resetQueued = true;
  nextFrame(() => {
    resetQueued = false;
    spent = 0;
    const woken = [...waiting];
    waiting.clear();
    for (const wake of woken) wake();
  });
}

/**
 * Whether `work` may be spent in this frame: yes when it fits what is left of
 * the frame's budget, or when nothing was spent yet (a piece larger than a
 * frame still gets one of its own). No work always fits.
 */
export function takeWork(work: number): boolean {
  if (work > 0 && spent > 0 && spent + work > FRAME_WORK) return false;
  spent += work;
  queueReset();
  return true;
}

/** Calls `wake` once, at the start of the next frame's budget; the result forgets it. */
export function waitForWork(wake: () => void): () => void {
  waiting.add(wake);
  queueReset();
  return () => {
    waiting.delete(wake);
  };
}

/**
 * `wanted` once formatting it fits a frame's budget, else what was shown
 * before (null until the first turn), so a piece that was formatted never
 * falls back to text while a newer version of it waits. A component that is
 * behind renders again at the next frame and asks once more.
 */
export function useFormattingTurn<T>(wanted: T, work: number, same: (a: T, b: T) => boolean = Object.is): T | null {
  const shown = useRef<{ value: T } | null>(null);
  const [tick, wake] = useReducer((n: number) => n + 1, 0);
  const current = shown.current !== null && same(shown.current.value, wanted);
  if (!current && takeWork(work)) shown.current = { value: wanted };
  const behind = shown.current === null || !same(shown.current.value, wanted);
  useEffect(() => {
    if (!behind) return;
    const forget = waitForWork(wake);
    behindCount += 1;
    return () => {
      forget();
      behindCount -= 1;
    };
  }, [behind, tick]);
  return shown.current === null ? null : shown.current.value;
}

/** How many pieces on the page still wait for a frame to be formatted. */
export const piecesBehind = () => behindCount;

/** Whether some formatting on the page still waits for a frame: a reply shown in full is not formatted in full yet. */
export const formattingBehind = () => behindCount > 0;
