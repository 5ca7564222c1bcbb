// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ApiResult } from "../api";
import type { BrowseFilter } from "../api/groups/templates";
import { SEARCH_DELAY_MS, TemplateBrowser } from "./templateBrowser";

interface Pending {
  filter: BrowseFilter;
  resolve: (result: ApiResult<unknown>) => void;
}

function setup() {
  const calls: Pending[] = [];
  const browser = new TemplateBrowser(
    (filter) => new Promise((resolve) => calls.push({ filter, resolve })),
  );
  browser.start();
  return { browser, calls };
}

const page = (keys: string[], cursor: string | null = null): ApiResult<unknown> => ({
  ok: true,
  data: { templates: keys.map((templateKey) => ({ templateKey, name: templateKey })), cursor },
});
const keys = (browser: TemplateBrowser) => browser.getSnapshot().templates.map((t) => t.templateKey);
const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("template browsing", () => {
  it("asks at once without search text and after the typing delay with it, only for the last keystroke", async () => {
    const { browser, calls } = setup();
    expect(calls.map((c) => c.filter)).toEqual([{ sort: "popular", limit: 50 }]);
    browser.setSearch("re");
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS - 1);
    browser.setSearch("res");
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    expect(calls.map((c) => c.filter.q)).toEqual([undefined, "res"]);
  });

  it("a slower answer overtaken by a newer search is never shown", async () => {
    const { browser, calls } = setup();
    browser.setSearch("code");
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    calls[1].resolve(page(["code-reviewer"]));
    await settle();
    // The first, unfiltered answer comes in last.
    calls[0].resolve(page(["research-analyst", "support-desk"]));
    await settle();
    expect(keys(browser)).toEqual(["code-reviewer"]);
  });

  it("an answer on its way when the text changes is dropped even before the new request leaves", async () => {
    const { browser, calls } = setup();
    browser.setSearch("sales");
    calls[0].resolve(page(["everything"]));
    await settle();
    expect(keys(browser)).toEqual([]);
    expect(browser.getSnapshot().loading).toBe(true);
  });

  it.each([
    ["the platform's text", { ok: false, error: "Search is down", status: 503 } as const, "Search is down"],
    ["a fixed text without one", { ok: false, error: "" } as const, "Failed to load templates"],
  ])("a failed listing empties the list and shows %s", async (_, failure, text) => {
    const { browser, calls } = setup();
    calls[0].resolve(page(["a"]));
    await settle();
    browser.toggleCategory("sales");
    calls[1].resolve(failure);
    await settle();
    expect(browser.getSnapshot()).toMatchObject({ templates: [], error: text, loading: false });
  });

  it("choosing the active category again returns to all categories", async () => {
    const { browser, calls } = setup();
    browser.toggleCategory("support");
    browser.toggleCategory("support");
    expect(calls.map((c) => c.filter.category)).toEqual([undefined, "support", undefined]);
  });

  it("load more appends the next page, and is dropped when the filter changed meanwhile", async () => {
    const { browser, calls } = setup();
    calls[0].resolve(page(["a", "b"], "2"));
    await settle();
    void browser.loadMore();
    void browser.loadMore();
    expect(calls).toHaveLength(2);
    expect(calls[1].filter.cursor).toBe("2");
    calls[1].resolve(page(["c"]));
    await settle();
    expect(keys(browser)).toEqual(["a", "b", "c"]);
    expect(browser.getSnapshot().cursor).toBeNull();

    browser.toggleCategory("x");
    calls[2].resolve(page(["x1"], "1"));
    await settle();
    void browser.loadMore();
    browser.toggleCategory("y");
    calls[3].resolve(page(["late"]));
    calls[4].resolve(page(["y1"]));
    await settle();
    expect(keys(browser)).toEqual(["y1"]);
  });

  it("a failed next page keeps the list and says so", async () => {
    const { browser, calls } = setup();
    calls[0].resolve(page(["a"], "1"));
    await settle();
    void browser.loadMore();
    calls[1].resolve({ ok: false, error: "" });
    await settle();
    expect(browser.getSnapshot()).toMatchObject({ moreError: "Failed to load more templates", loadingMore: false });
    expect(keys(browser)).toEqual(["a"]);
  });
});
