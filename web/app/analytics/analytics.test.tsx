import { act, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const posthog = vi.hoisted(() => ({
  init: vi.fn(),
  set_config: vi.fn(),
  opt_in_capturing: vi.fn(),
  opt_out_capturing: vi.fn(),
  startSessionRecording: vi.fn(),
  capture: vi.fn(),
  identify: vi.fn(),
  reset: vi.fn(),
}));
vi.mock("posthog-js", () => ({ default: posthog }));

// The clients keep their started flags per page load; each test gets a fresh module graph.
async function load() {
  vi.resetModules();
  const mod = await import("./index");
  const auth = await import("../../auth/memory/sdk");
  return { ...mod, auth };
}

beforeEach(() => {
  localStorage.clear();
  Object.values(posthog).forEach((fn) => fn.mockReset());
});

afterEach(() => {
  delete window.gtag;
  delete window.dataLayer;
});

describe("consent", () => {
  it.each([
    ["nothing stored", {}, "unknown", null],
    ["granted stored", { "zelm-analytics-consent": "granted" }, "granted", "granted"],
    ["denied stored", { "zelm-analytics-consent": "denied" }, "denied", "denied"],
    ["legacy accepted", { "zelm-cookie-consent": "accepted" }, "granted", "granted"],
    ["legacy anything else", { "zelm-cookie-consent": "rejected" }, "unknown", null],
    ["new key wins over legacy", { "zelm-analytics-consent": "denied", "zelm-cookie-consent": "accepted" }, "denied", "denied"],
  ])("%s", async (_name, stored: Record<string, string>, status, written) => {
    Object.entries(stored).forEach(([k, v]) => localStorage.setItem(k, v));
    const { AnalyticsProvider, useConsent } = await load();
    const { result } = renderHook(() => useConsent(), {
      wrapper: ({ children }: { children: ReactNode }) => <AnalyticsProvider posthogKey="">{children}</AnalyticsProvider>,
    });
    expect(result.current.status).toBe(status);
    expect(localStorage.getItem("zelm-analytics-consent")).toBe(written);
  });

  it.each([
    ["Accept", "granted"],
    ["Reject", "denied"],
  ])("the banner's %s stores the choice and hides the banner", async (button, stored) => {
    const { AnalyticsProvider, ConsentBanner } = await load();
    render(
      <AnalyticsProvider posthogKey="">
        <ConsentBanner />
      </AnalyticsProvider>,
    );
    await userEvent.click(screen.getByRole("button", { name: button }));
    expect(localStorage.getItem("zelm-analytics-consent")).toBe(stored);
    expect(screen.queryByRole("dialog", { name: "Analytics consent" })).toBeNull();
  });

  it("keeps the choice for the page when storage refuses the write", async () => {
    const { AnalyticsProvider, ConsentBanner } = await load();
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("quota");
    });
    render(
      <AnalyticsProvider posthogKey="">
        <ConsentBanner />
      </AnalyticsProvider>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Accept" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    setItem.mockRestore();
  });

  it("the hooks refuse to run outside the provider", async () => {
    const { useConsent, useAnalytics } = await load();
    vi.spyOn(console, "error").mockImplementation(() => {});
    for (const hook of [useConsent, useAnalytics]) {
      expect(() => renderHook(() => hook())).toThrow("useConsent/useAnalytics must be used within an AnalyticsProvider");
    }
  });
});

describe("with the empty analytics key", () => {
  it("never starts the client nor sends anything, even after consent", async () => {
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    const { AnalyticsProvider, useAnalytics, useConsent, usePageView } = await load();
    const { result } = renderHook(
      () => {
        usePageView("/agents");
        return { ...useAnalytics(), ...useConsent() };
      },
      { wrapper: ({ children }: { children: ReactNode }) => <AnalyticsProvider posthogKey="">{children}</AnalyticsProvider> },
    );
    act(() => result.current.grant());
    result.current.identify("user_ada");
    result.current.capture("clicked");
    result.current.reset();
    for (const fn of Object.values(posthog)) expect(fn).not.toHaveBeenCalled();
    expect(fetchSpy).not.toHaveBeenCalled();
    expect(document.head.querySelector("script[src*='gtag']")).toBeNull();
    fetchSpy.mockRestore();
  });
});

describe("with an analytics key", () => {
  const wrapper = (Provider: typeof import("./index").AnalyticsProvider) =>
    function Wrapper({ children }: { children: ReactNode }) {
      return (
        <Provider posthogKey="phc_test" posthogHost="https://analytics.example.test">
          {children}
        </Provider>
      );
    };

  it("starts once, opted out and masked, and opts in on consent", async () => {
    const { AnalyticsProvider, useConsent } = await load();
    const { result, rerender } = renderHook(() => useConsent(), { wrapper: wrapper(AnalyticsProvider) });
    rerender();
    expect(posthog.init).toHaveBeenCalledTimes(1);
    expect(posthog.init).toHaveBeenCalledWith(
      "phc_test",
      expect.objectContaining({
        api_host: "https://analytics.example.test",
        person_profiles: "identified_only",
        capture_pageview: false,
        opt_out_capturing_by_default: true,
        persistence: "memory",
        autocapture: true,
        disable_session_recording: true,
        mask_all_text: true,
        session_recording: expect.objectContaining({ maskAllInputs: true, maskTextSelector: "*" }),
      }),
    );
    expect(posthog.opt_in_capturing).not.toHaveBeenCalled();
    act(() => result.current.grant());
    expect(posthog.set_config).toHaveBeenCalledWith({ persistence: "localStorage+cookie" });
    expect(posthog.opt_in_capturing).toHaveBeenCalled();
    expect(posthog.startSessionRecording).toHaveBeenCalled();
    act(() => result.current.deny());
    expect(posthog.opt_out_capturing).toHaveBeenCalled();
  });

  it("applies a stored consent at start", async () => {
    localStorage.setItem("zelm-cookie-consent", "accepted");
    const { AnalyticsProvider, useConsent } = await load();
    renderHook(() => useConsent(), { wrapper: wrapper(AnalyticsProvider) });
    expect(posthog.opt_in_capturing).toHaveBeenCalled();
  });

  it("reports page paths, never an empty one", async () => {
    const { AnalyticsProvider, usePageView } = await load();
    const { rerender } = renderHook(({ path }) => usePageView(path), {
      wrapper: wrapper(AnalyticsProvider),
      initialProps: { path: "/agents" },
    });
    rerender({ path: "" });
    rerender({ path: "/settings" });
    expect(posthog.capture.mock.calls).toEqual([
      ["$pageview", { $current_url: "/agents" }],
      ["$pageview", { $current_url: "/settings" }],
    ]);
  });

  it("identifies the user with the organisation only when one is active, and resets on sign-out", async () => {
    const { AnalyticsProvider, AnalyticsIdentity, auth } = await load();
    auth.resetAuthStandIn();
    const standIn = auth.authStandIn();
    render(
      <AnalyticsProvider posthogKey="phc_test">
        <AnalyticsIdentity />
      </AnalyticsProvider>,
    );
    expect(posthog.reset).toHaveBeenCalledTimes(1);
    await act(async () => void standIn.signIn("ada@example.test", "password"));
    expect(posthog.identify).toHaveBeenLastCalledWith("user_ada", undefined);
    await act(() => standIn.setActive({ organization: "org_acme" }));
    expect(posthog.identify).toHaveBeenLastCalledWith("user_ada", { orgId: "org_acme" });
    await act(() => standIn.signOut());
    expect(posthog.reset).toHaveBeenCalledTimes(2);
  });
});

describe("Google Analytics", () => {
  it("sets denied defaults, loads its tag and grants analytics storage on consent", async () => {
    const { AnalyticsProvider, useConsent, usePageView } = await load();
    const { result } = renderHook(
      () => {
        usePageView("/teams");
        return useConsent();
      },
      {
        wrapper: ({ children }: { children: ReactNode }) => (
          <AnalyticsProvider posthogKey="" gaMeasurementId="G-A B">
            {children}
          </AnalyticsProvider>
        ),
      },
    );
    act(() => result.current.grant());
    const calls = (window.dataLayer ?? []).map((args) => Array.from(args as ArrayLike<unknown>));
    expect(calls[0]).toEqual([
      "consent",
      "default",
      { analytics_storage: "denied", ad_storage: "denied", ad_user_data: "denied", ad_personalization: "denied" },
    ]);
    expect(calls).toContainEqual(["config", "G-A B", { send_page_view: false }]);
    expect(calls).toContainEqual(["event", "page_view", { page_path: "/teams" }]);
    expect(calls).toContainEqual(["consent", "update", { analytics_storage: "granted" }]);
    expect(document.head.querySelector<HTMLScriptElement>("script[src*='gtag']")?.src).toMatch(/\/gtag\/js\?id=G-A%20B$/);
  });
});
