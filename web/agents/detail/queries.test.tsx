import type { ReactNode } from "react";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { agentRecordKeys, type Agent } from "../../api";
import { useSetAgentRecord } from "./queries";

const before = { agentId: "agt_1", name: "Atlas", status: "running" };

describe("the agent a change answered with", () => {
  it.each([
    {
      name: "a record that reads is kept as the query would read it",
      sent: { ...before, status: "stopped", includedIntegrations: null },
      cached: { ...before, status: "stopped", includedIntegrations: undefined },
      readAgain: false,
    },
    {
      name: "a record that does not read is not kept, and the record is read again",
      sent: { ...before, name: { first: "Atlas" } },
      cached: before,
      readAgain: true,
    },
    {
      name: "another agent's record is not kept, and the record is read again",
      sent: { agentId: "agt_2", name: "Juniper", status: "running" },
      cached: before,
      readAgain: true,
    },
  ])("$name", ({ sent, cached, readAgain }) => {
    const client = new QueryClient();
    const key = agentRecordKeys.record("agt_1");
    client.setQueryData(key, before);
    const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
    const { result } = renderHook(() => useSetAgentRecord("agt_1"), { wrapper });

    result.current(sent as unknown as Agent);
    expect(client.getQueryData(key)).toStrictEqual(cached);
    expect(client.getQueryState(key)?.isInvalidated).toBe(readAgain);
  });
});
