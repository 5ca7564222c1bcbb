// The template step's browse listing: search with a short delay, category
// filter, paging, and stale answers dropped.
import type { ApiResult } from "../api";
import type { BrowseFilter } from "../api/groups/templates";
import { parseTemplatePage, type AgentTemplate } from "./templates";
import { errorText } from "../ui";

export const SEARCH_DELAY_MS = 250;
export const BROWSE_PAGE_SIZE = 50;

export type BrowseRequest = (filter: BrowseFilter) => Promise<ApiResult<unknown>>;

export interface TemplateBrowseState {
  search: string;
  category: string | null;
  templates: AgentTemplate[];
  cursor: string | null;
  loading: boolean;
  loadingMore: boolean;
  error: string | null;
  moreError: string | null;
}

const INITIAL: TemplateBrowseState = {
  search: "",
  category: null,
  templates: [],
  cursor: null,
  loading: true,
  loadingMore: false,
  error: null,
  moreError: null,
};

const failureOf = (result: ApiResult<unknown> | null) => (result && !result.ok ? result.error : null);

export class TemplateBrowser {
  private state = INITIAL;
  private readonly listeners = new Set<() => void>();
  private generation = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  private disposed = false;

  constructor(private readonly browse: BrowseRequest) {}

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  getSnapshot = () => this.state;

  start() {
    this.disposed = false;
    this.changed({});
  }

  dispose() {
    this.disposed = true;
    this.generation += 1;
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
  }

  setSearch(search: string) {
    this.changed({ search });
  }

  /** Choosing the active category again, or none, shows every category. */
  toggleCategory(category: string | null) {
    this.changed({ category: category === null || category === this.state.category ? null : category });
  }

  async loadMore() {
    const { loading, loadingMore, cursor } = this.state;
    if (loading || loadingMore || !cursor) return;
    const generation = this.generation;
    this.set({ loadingMore: true, moreError: null });
    const result = await this.request({ ...this.filter(), cursor });
    if (generation !== this.generation) return;
    if (result?.ok) {
      const page = parseTemplatePage(result.data);
      this.set({ templates: [...this.state.templates, ...page.templates], cursor: page.cursor, loadingMore: false });
    } else {
      this.set({ loadingMore: false, moreError: errorText(failureOf(result), "Failed to load more templates") });
    }
  }

  private changed(patch: Partial<Pick<TemplateBrowseState, "search" | "category">>) {
    this.set(patch);
    // A change outdates whatever is still on its way, even before the new
    // request goes out after the typing delay.
    const generation = ++this.generation;
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    if (this.state.search) {
      this.timer = setTimeout(() => void this.run(generation), SEARCH_DELAY_MS);
    } else {
      void this.run(generation);
    }
  }

  private async run(generation: number) {
    this.timer = null;
    if (generation !== this.generation) return;
    this.set({ loading: true, loadingMore: false, error: null, moreError: null, cursor: null });
    const result = await this.request(this.filter());
    if (generation !== this.generation) return;
    if (result?.ok) {
      const page = parseTemplatePage(result.data);
      this.set({ loading: false, templates: page.templates, cursor: page.cursor });
    } else {
      this.set({ loading: false, templates: [], error: errorText(failureOf(result), "Failed to load templates") });
    }
  }

  private filter(): BrowseFilter {
    const { search, category } = this.state;
    return {
      sort: "popular",
      limit: BROWSE_PAGE_SIZE,
      ...(search ? { q: search } : {}),
      ...(category ? { category } : {}),
    };
  }

  private async request(filter: BrowseFilter): Promise<ApiResult<unknown> | null> {
    try {
      return await this.browse(filter);
    } catch {
      return null;
    }
  }

  private set(patch: Partial<TemplateBrowseState>) {
    if (this.disposed) return;
    this.state = { ...this.state, ...patch };
    for (const listener of this.listeners) {
      try {
        listener();
      } catch {
        // One failing listener must not stop the others.
      }
    }
  }
}
