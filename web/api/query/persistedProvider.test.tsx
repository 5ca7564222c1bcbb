import { expect, it, vi } from "vitest";
import { dehydrate, QueryClient, useQuery } from "@tanstack/react-query";
import { PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { authSession, signedIn } from "../testing/authSessionDouble";
import { IdentityChangeWatcher } from "./IdentityChangeWatcher";
import { PERSIST_BUSTER, PERSISTED_CACHE_KEY, queryPersistOptions } from "./persistence";
import { queryClient } from "./queryClient";

vi.mock("../authSession", () => ({ useAuthSession: () => authSession.current }));

const KEY = ["agents", "list", null];

function storeCopyOf(owner: string) {
  const previous = new QueryClient();
  previous.setQueryData(KEY, ["agent of " + owner]);
  localStorage.setItem(
    PERSISTED_CACHE_KEY,
    JSON.stringify({ buster: PERSIST_BUSTER, timestamp: Date.now(), owner, clientState: dehydrate(previous) }),
  );
}

function AgentList({ fetched }: { fetched: () => Promise<string[]> }) {
  const { data } = useQuery({ queryKey: KEY, queryFn: fetched });
  return <p>{data ? data.join() : "nothing yet"}</p>;
}

it("another account signing in after a restart never sees the previous account's cache", async () => {
  storeCopyOf("user_a");
  authSession.current = signedIn("user_b");
  const fetched = vi.fn(async () => ["agent of user_b"]);

  render(
    <PersistQueryClientProvider client={queryClient} persistOptions={queryPersistOptions}>
      <MemoryRouter>
        <IdentityChangeWatcher />
        <AgentList fetched={fetched} />
      </MemoryRouter>
    </PersistQueryClientProvider>,
  );

  expect(await screen.findByText("agent of user_b")).toBeInTheDocument();
  expect(screen.queryByText("agent of user_a")).toBeNull();
  expect(fetched).toHaveBeenCalledTimes(1);
  expect(localStorage.getItem(PERSISTED_CACHE_KEY) ?? "").not.toContain("user_a");
});
