// Folds bursts of changes into one call per animation frame: a reply can
// stream hundreds of deltas a second, and the screen shows one frame at a time.

export type FrameRequest = (callback: () => void) => () => void;

// A hidden window gets no animation frames; the timer keeps its view no more
// than a moment behind, so it is current when shown again.
const HIDDEN_FALLBACK_MS = 250;

export const nextFrame: FrameRequest = (callback) => {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    cancelFrame();
    clearTimeout(timer);
    callback();
  };
  const frame = typeof requestAnimationFrame === "function" ? requestAnimationFrame(once) : null;
  const cancelFrame = () => {
    if (frame !== null) cancelAnimationFrame(frame);
  };
  const timer = setTimeout(once, frame === null ? 16 : HIDDEN_FALLBACK_MS);
  return () => {
    done = true;
    cancelFrame();
    clearTimeout(timer);
  };
};

export interface Coalesced {
  /** An urgent change passes at once, and takes any waiting one with it. */
  notify: (urgent?: boolean) => void;
  /** Drops a call still waiting for its frame. */
  cancel: () => void;
}

/**
 * The first change after a quiet frame passes at once; later ones wait for
 * the next frame and pass there as one call.
 */
export function coalescePerFrame(onChange: () => void, request: FrameRequest = nextFrame): Coalesced {
  let cancelPending: (() => void) | null = null;
  let dirty = false;

  const onFrame = () => {
    if (!dirty) {
      cancelPending = null;
      return;
    }
    dirty = false;
    cancelPending = request(onFrame);
    onChange();
  };

  return {
    notify: (urgent = false) => {
      if (urgent && cancelPending) {
        cancelPending();
        cancelPending = null;
        dirty = false;
      }
      if (cancelPending) {
        dirty = true;
        return;
      }
      cancelPending = request(onFrame);
      onChange();
    },
    cancel: () => {
      cancelPending?.();
      cancelPending = null;
      dirty = false;
    },
  };
}
