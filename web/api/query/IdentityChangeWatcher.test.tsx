import { beforeEach, describe, expect, it, vi } from "vitest";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { MemoryRouter, useLocation, useNavigationType } from "react-router";
import { authSession, loading, signedIn, signedOut } from "../testing/authSessionDouble";
import { cacheOwner } from "./cacheOwner";
import { IdentityChangeWatcher } from "./IdentityChangeWatcher";
import { PERSISTED_CACHE_KEY } from "./persistence";

vi.mock("../authSession", () => ({ useAuthSession: () => authSession.current }));

const seen = { pathname: "", navigation: "" };
const releaseAll = vi.fn();

function LocationProbe() {
  seen.pathname = useLocation().pathname;
  seen.navigation = useNavigationType();
  return null;
}

function mount() {
  const client = new QueryClient();
  client.setQueryData(["agents", "list", null], [{ agentId: "a1" }]);
  localStorage.setItem(PERSISTED_CACHE_KEY, '{"owner":"user_a"}');
  const tree = () => (
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={["/", "/agents/a1"]} initialIndex={1}>
        <IdentityChangeWatcher onIdentityChange={releaseAll} />
        <LocationProbe />
      </MemoryRouter>
    </QueryClientProvider>
  );
  const view = render(tree());
  const change = (session: typeof authSession.current) => {
    authSession.current = session;
    view.rerender(tree());
  };
  const cleared = () =>
    client.getQueryCache().getAll().length === 0 && localStorage.getItem(PERSISTED_CACHE_KEY) === null;
  return { client, change, cleared };
}

describe("IdentityChangeWatcher", () => {
  beforeEach(() => {
    releaseAll.mockClear();
    authSession.reset();
  });

  it("leaves the first identity's cache alone, however late the session loads", () => {
    authSession.current = loading();
    const { change, cleared } = mount();
    change(signedIn("user_a", "org_1"));
    expect(cleared()).toBe(false);
    expect(releaseAll).not.toHaveBeenCalled();
    expect(seen.pathname).toBe("/agents/a1");
    expect(cacheOwner.current()).toEqual({ known: true, owner: "user_a" });
  });

  it.each([
    ["another organisation", signedIn("user_a", "org_2"), "/"],
    ["back to the personal workspace", signedIn("user_a", null), "/"],
    ["another user", signedIn("user_b", "org_1"), "/"],
    ["signing out", signedOut(), "/agents/a1"],
  ])("on %s clears the cache and its stored copy and closes every chat", (_name, next, landing) => {
    authSession.current = signedIn("user_a", "org_1");
    const { change, cleared } = mount();
    change(next);
    expect(cleared()).toBe(true);
    expect(releaseAll).toHaveBeenCalledTimes(1);
    expect(seen.pathname).toBe(landing);
    expect(seen.navigation).toBe(landing === "/" ? "REPLACE" : "POP");
    expect(cacheOwner.current()).toEqual({ known: true, owner: next.userId });
  });

  it("does nothing while the session reloads or when the identity is unchanged", () => {
    authSession.current = signedIn("user_a", "org_1");
    const { change, cleared } = mount();
    change(loading());
    change(signedIn("user_a", "org_1"));
    expect(cleared()).toBe(false);
    expect(releaseAll).not.toHaveBeenCalled();
  });
});
