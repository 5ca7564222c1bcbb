import type { ReactNode } from "react";
import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ApiContext, type ApiGroups, type ApiResult } from "../../api";
import { useSubscriptionStatus } from "./useSubscriptionStatus";

const auth = vi.hoisted(() => ({ isLoaded: true, isSignedIn: true, orgId: "org_acme" as string | null }));
vi.mock("../../auth", () => ({ useAuth: () => auth }));

type Answer = ApiResult<unknown>;
const active: Answer = { ok: true, data: { status: "active", tier: "org_professional" } };
const down: Answer = { ok: false, error: "Platform unavailable", status: 503 };

/** The hook over a platform whose answers the test sets per organisation. */
function renderStatus(answers: Record<string, Answer | Promise<Answer>>) {
  auth.orgId = "org_acme";
  const getSubscriptionStatus = vi.fn(async () => answers[auth.orgId ?? ""]);
  const api = { auth: { getSubscriptionStatus } } as unknown as ApiGroups;
  const wrapper = ({ children }: { children: ReactNode }) => <ApiContext.Provider value={api}>{children}</ApiContext.Provider>;
  return { ...renderHook(() => useSubscriptionStatus(), { wrapper }), getSubscriptionStatus };
}

describe("the subscription of the active scope", () => {
  it.each([
    { name: "a failed check for the organisation switched to is failed for it", next: "org_initech", status: "unknown", error: "Platform unavailable" },
    { name: "a failed recheck of the same organisation keeps its answer", next: "org_acme", status: "active", error: null },
  ])("$name", async ({ next, status, error }) => {
    const answers: Record<string, Answer> = { org_acme: active, org_initech: down };
    const { result, rerender, getSubscriptionStatus } = renderStatus(answers);
    await waitFor(() => expect(result.current.status).toBe("active"));

    answers.org_acme = down;
    auth.orgId = next;
    rerender();
    if (next === "org_acme") act(() => result.current.refetch());
    // The check and its one retry, both failed.
    await waitFor(() => expect(getSubscriptionStatus).toHaveBeenCalledTimes(3));
    await act(async () => {});
    expect(result.current).toMatchObject({ status, error, hasResolved: true });
  });

  it("after a switch the gate is checking until the new organisation's own answer arrives", async () => {
    let answer: (value: Answer) => void = () => {};
    const answers: Record<string, Answer | Promise<Answer>> = { org_acme: active, org_initech: new Promise((resolve) => (answer = resolve)) };
    const { result, rerender } = renderStatus(answers);
    await waitFor(() => expect(result.current.status).toBe("active"));

    auth.orgId = "org_initech";
    rerender();
    expect(result.current).toMatchObject({ status: "unknown", hasResolved: false });
    await act(async () => answer({ ok: true, data: { status: "none", tier: null } }));
    expect(result.current).toMatchObject({ status: "none", hasResolved: true, error: null });
  });
});
