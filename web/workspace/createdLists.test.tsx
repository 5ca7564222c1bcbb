// The lists that creates add to are read again whenever a screen showing them mounts, not each time it draws.
import { QueryClientProvider } from "@tanstack/react-query";
import { renderHook, waitFor } from "@testing-library/react";
import type { ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { ApiContext, createQueryClient, useAgents, ZelmFeaturesProvider } from "../api";
import { fakeApi, ok } from "../api/testing/featureHookHarness";
import { useProjects } from "./projects/hooks";
import { useTeams } from "./teams/hooks";

const read = vi.fn(async () => ok({ agents: [], teams: [], projects: [] }));
const api = fakeApi({ agents: { getAgents: read }, teams: { listTeams: read }, projects: { listProjects: read } });
// The app's own defaults: everything else counts as fresh for a minute.
let client = createQueryClient();

function wrapper({ children }: { children: ReactNode }) {
  return (
    <QueryClientProvider client={client}>
      <ApiContext.Provider value={api}>
        <ZelmFeaturesProvider api={api} orgId="org_1" userId="user_ada">
          {children}
        </ZelmFeaturesProvider>
      </ApiContext.Provider>
    </QueryClientProvider>
  );
}
describe("a list that creates add to", () => {
  it.each<[string, () => { isSuccess: boolean }]>([
    ["the agents", () => useAgents()],
    ["a level of teams", () => useTeams()],
    ["a level of projects", () => useProjects()],
  ])("%s: read again when shown again within the minute, not when drawn again", async (_, useList) => {
    client = createQueryClient();
    read.mockClear();
    const first = renderHook(useList, { wrapper });
    await waitFor(() => expect(first.result.current.isSuccess).toBe(true));
    first.rerender();
    first.rerender();
    first.unmount();
    expect(read).toHaveBeenCalledTimes(1);

    renderHook(useList, { wrapper });
    await waitFor(() => expect(read).toHaveBeenCalledTimes(2));
  });
});
