import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { render, renderHook } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { API_URL } from "../config";
import { authSession, signedIn, signedOut } from "./testing/authSessionDouble";
import { installRecordingFetch, jsonResponse } from "./testing/recordingFetch";
import { redirectToSignIn } from "./signInRedirect";
import {
  ApiContext,
  useAgentsApi,
  useApi,
  useAuthApi,
  useChatApi,
  useCreateApi,
  useProjectsApi,
  usePromotionsApi,
  useTeamsApi,
  ZelmApiProvider,
} from "./context";

vi.mock("./authSession", () => ({ useAuthSession: () => authSession.current }));
vi.mock("./signInRedirect", () => ({ redirectToSignIn: vi.fn() }));

const GROUPS = [
  "agents", "ai", "balance", "auth", "billing", "promotions", "connect", "integrations", "support", "sync",
  "templates", "chat", "teams", "msTeams", "projects", "org", "secrets", "knowledge", "databases", "memory",
  "notifications", "identity", "remote", "insights", "client",
];

describe("ApiContext", () => {
  it("lives on the global object under the registered symbol", () => {
    expect((globalThis as Record<symbol, unknown>)[Symbol.for("zelm-desktop-api-context")]).toBe(ApiContext);
  });

  it("is shared by a second copy of the module in the same page", async () => {
    vi.resetModules();
    const copy = await import("./context");
    expect(copy.ApiContext).toBe(ApiContext);
  });

  it("useApi outside a provider names the missing provider", () => {
    expect(() => renderHook(() => useApi())).toThrow("useApi must be used within <ZelmApiProvider>");
  });
});

describe("ZelmApiProvider", () => {
  beforeEach(() => authSession.reset());

  it("hands down every endpoint group over one client at the API base URL", () => {
    const { result } = renderHook(() => useApi(), { wrapper: ZelmApiProvider });
    expect(Object.keys(result.current)).toEqual(GROUPS);
    expect(result.current.client.getApiBaseUrl()).toBe(API_URL);
    for (const group of GROUPS.filter((g) => g !== "insights" && g !== "client")) {
      expect((result.current as unknown as Record<string, { client: unknown }>)[group].client).toBe(result.current.client);
    }
  });

  it("offers one-group shortcuts", () => {
    const { result } = renderHook(
      () => ({
        api: useApi(),
        agents: useAgentsApi(),
        auth: useAuthApi(),
        chat: useChatApi(),
        teams: useTeamsApi(),
        projects: useProjectsApi(),
        promotions: usePromotionsApi(),
      }),
      { wrapper: ZelmApiProvider },
    );
    const { api, ...shortcuts } = result.current;
    for (const [name, group] of Object.entries(shortcuts)) expect(group).toBe(api[name as keyof typeof api]);
  });
});

describe("useCreateApi", () => {
  let net: ReturnType<typeof installRecordingFetch>;
  beforeEach(() => {
    net = installRecordingFetch();
    authSession.reset();
  });
  afterEach(() => net.restore());

  it("keeps one client across renders and asks the latest session for its token", async () => {
    authSession.current = signedIn("user_a");
    const { result, rerender } = renderHook(() => useCreateApi({ apiBaseUrl: "https://api.test" }));
    const first = result.current;
    authSession.current = signedIn("user_b");
    rerender();
    expect(result.current).toBe(first);

    net.answer(jsonResponse(200, { data: 1 }));
    await result.current.client.request("/x");
    expect(net.calls[0].headers.get("authorization")).toBe("Bearer tok_user_b");
  });

  it("rebuilds only when the base URL or the callback changes", () => {
    const onAuthFailure = () => {};
    const { result, rerender } = renderHook((props: { url: string; cb?: () => void }) =>
      useCreateApi({ apiBaseUrl: props.url, onAuthFailure: props.cb }),
      { initialProps: { url: "https://a.test", cb: onAuthFailure } },
    );
    const first = result.current;
    rerender({ url: "https://a.test", cb: onAuthFailure });
    expect(result.current).toBe(first);
    rerender({ url: "https://b.test", cb: onAuthFailure });
    expect(result.current).not.toBe(first);
    expect(result.current.client.getApiBaseUrl()).toBe("https://b.test");
  });

  it("reports a lost session to the given callback", async () => {
    authSession.current = signedOut();
    const onAuthFailure = vi.fn();
    const { result } = renderHook(() => useCreateApi({ apiBaseUrl: "https://api.test", onAuthFailure }));
    expect(await result.current.client.request("/x")).toMatchObject({ ok: false, status: 401 });
    expect(onAuthFailure).toHaveBeenCalledTimes(1);
    expect(net.calls).toHaveLength(0);
  });

  it("by default sends the page to sign-in on a lost session", async () => {
    authSession.current = signedOut();
    const { result } = renderHook(() => useCreateApi({ apiBaseUrl: "https://api.test" }));
    await result.current.client.request("/x");
    expect(redirectToSignIn).toHaveBeenCalledTimes(1);
  });
});

describe("two providers", () => {
  it("each build their own, equal client", () => {
    const seen: unknown[] = [];
    function Probe() {
      seen.push(useApi());
      return null;
    }
    function Twice({ children }: { children: ReactNode }) {
      const [n] = useState(2);
      return <>{Array.from({ length: n }, (_, i) => <ZelmApiProvider key={i}>{children}</ZelmApiProvider>)}</>;
    }
    render(
      <Twice>
        <Probe />
      </Twice>,
    );
    expect(seen).toHaveLength(2);
    expect(seen[0]).not.toBe(seen[1]);
  });
});
