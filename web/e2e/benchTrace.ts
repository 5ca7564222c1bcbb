// The page side of the benches' trace (see benchPage.mjs, which exposes
// `benchTracing` to the page): the longest task of the main thread while a
// piece of the bench's work runs.

type Tracing = (action: "start" | "stop") => Promise<{ cpu: number; wall: number; total: number } | undefined>;

/**
 * The longest main-thread task while `work` runs: the processor time the main
 * thread spent on it, as the page's trace tells (on a busy machine a task takes
 * longer than the work it holds), and from its start to its end; and `total`,
 * the main thread's processor time over all of `work`.
 */
export async function longestTask<T>(work: () => Promise<T>): Promise<{ result: T; longest: number; wall: number; total: number }> {
  const tracing = (globalThis as { benchTracing?: Tracing }).benchTracing!;
  await tracing("start");
  const result = await work();
  // The last task ends before the trace does.
  await new Promise((resolve) => setTimeout(resolve, 50));
  const { cpu, wall, total } = (await tracing("stop"))!;
  return { result, longest: cpu, wall, total };
}

/** After the next frame is painted: a task queued from inside the frame runs once it is done. */
export const painted = () => new Promise<number>((resolve) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now()))));
