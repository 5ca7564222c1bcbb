import { screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { path } from "../api";
import { resetAuth, signInAs } from "../auth/testing";
import { renderRoutes, stubPlatform } from "./testing/renderRoutes";

// The window the page is in, as the host names it; null in a plain browser.
const host = vi.hoisted(() => ({ windowLabel: null as string | null }));
vi.mock("../native", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../native")>()),
  currentWindowLabel: () => host.windowLabel,
}));

const location = () => screen.getByTestId("location").textContent;
// The frame mounts the chat bridge and warm-up too; give a loaded machine time.
const heading = (name: string) => screen.findByRole("heading", { name, level: 1 }, { timeout: 5_000 });

beforeEach(() => resetAuth());
afterEach(() => {
  vi.unstubAllGlobals();
  host.windowLabel = null;
});

describe("route table, signed in", () => {
  beforeEach(() => {
    signInAs("ada@example.test");
    stubPlatform();
  });

  it.each([
    ["/", "/", "Home"],
    ["/agents/new", "/agents/new", "New agent"],
    ["/agents/a1", "/agents/a1", "Agent"],
    ["/agent/a1/chat?sessionId=s", "/agents/a1", "Agent"],
    ["/teams/t1", "/teams/t1", "Team"],
    ["/usage", "/usage", "Usage"],
    ["/no/such/page", "/", "Home"],
    ["/chat/", "/", "Home"],
    ["/oauth-callback?code=x", "/", "Home"],
  ])("%s lands on %s inside the app frame", async (path, final, title) => {
    renderRoutes(path);
    expect(await heading(title)).toBeInTheDocument();
    expect(location()).toBe(final);
    expect(screen.getByRole("navigation", { name: "Main" })).toBeInTheDocument();
  });

  it("the popout chat route stands outside the frame", async () => {
    const { container } = renderRoutes("/chat/a1");
    // Something besides the location probe: the chat page, past the sign-in guard.
    await waitFor(() => expect(container.childElementCount).toBeGreaterThan(1));
    expect(location()).toBe("/chat/a1");
    expect(screen.queryByRole("navigation", { name: "Main" })).toBeNull();
  });

  it("in the main window a chat link opens the agent's page inside the frame", async () => {
    host.windowLabel = "main";
    renderRoutes("/chat/a1");
    expect(await heading("Agent")).toBeInTheDocument();
    expect(location()).toBe("/agents/a1");
    expect(screen.getByRole("navigation", { name: "Main" })).toBeInTheDocument();
  });
});

describe("a page of one record asks for the record its address names", () => {
  beforeEach(() => signInAs("ada@example.test"));

  const pages = [
    { address: (id: string) => path`/agents/${id}`, records: "/agents/" },
    { address: (id: string) => path`/teams/${id}`, records: "/org/teams/" },
    { address: (id: string) => path`/projects/${id}`, records: "/org/projects/" },
    { address: (id: string) => path`/chat/${id}`, records: "/agents/" },
    { address: (id: string) => path`/agent/${id}/chat`, records: "/agents/" },
  ];
  const rows = pages.flatMap((page) => ["a/b", "a%2Fb", "a?b", "a#b", "%"].map((id) => ({ ...page, id })));

  it.each(rows)("$id at $records", async ({ address, records, id }) => {
    const { paths } = stubPlatform();
    const page = address(id);
    if (!page.ok) throw new Error(page.error);
    renderRoutes(page.path);
    await waitFor(() => expect(paths).toContain(records + encodeURIComponent(id)));
    // The id the router's own parameters would name: "%2F" read as "/".
    const misread = id.replace(/%2F/g, "/");
    if (misread !== id) expect(paths).not.toContain(records + encodeURIComponent(misread));
  });

  it.each([
    ["/agents/%2E%2E", "Couldn't load the agent"],
    ["/teams/%2E%2E", "Something went wrong"],
    ["/projects/%2E%2E", "Something went wrong"],
  ])("the id .. at %s is refused in place, and nothing is asked for", async (address, failure) => {
    const { paths } = stubPlatform();
    renderRoutes(address);
    expect(await screen.findByText(new RegExp(failure), undefined, { timeout: 5_000 })).toBeInTheDocument();
    expect(screen.getAllByText(/Invalid path segment "\.\."/).length).toBeGreaterThan(0);
    expect(paths.filter((p) => p.includes(".."))).toEqual([]);
    expect(location()).toBe(address);
  });
});

describe("route table, signed out", () => {
  beforeEach(() => stubPlatform());

  it.each(["/", "/billing", "/chat/a1", "/onboarding", "/select-plan", "/unknown"])("%s goes to /sign-in", async (path) => {
    renderRoutes(path);
    expect(await screen.findByRole("form", { name: "Sign in" })).toBeInTheDocument();
    expect(location()).toBe("/sign-in");
  });
});

describe("subscription gate", () => {
  beforeEach(() => signInAs("ada@example.test"));

  it.each([
    ["trialing", true],
    ["past_due", true],
    ["canceled", false],
    ["incomplete", false],
  ])("raw status %s lets the app show: %s", async (subscription, shown) => {
    stubPlatform({ subscription });
    renderRoutes("/agents");
    if (shown) expect(await heading("Agents")).toBeInTheDocument();
    else expect(await heading("Subscription required")).toBeInTheDocument();
  });
});

describe("an unreadable subscription answer", () => {
  beforeEach(() => signInAs("ada@example.test"));

  it.each([
    ["an empty answer", {}],
    ["a null status beside a numeric tier", { status: null, tier: 5 }],
    ["a status that is an object", { status: { value: "active" } }],
  ])("%s is a check that failed, never a missing plan", async (_name, subscriptionData) => {
    stubPlatform({ subscriptionData });
    renderRoutes("/billing");
    expect(await screen.findByText(/We couldn't check your subscription/, undefined, { timeout: 5_000 })).toHaveTextContent(
      "The platform sent a subscription this app cannot read.",
    );
    expect(screen.getByRole("button", { name: "Retry" })).toBeInTheDocument();
  });
});

describe("onboarding gate", () => {
  beforeEach(() => signInAs("ada@example.test"));

  it("a failed status check never blocks the app", async () => {
    stubPlatform({ onboarding: new Error("offline") });
    renderRoutes("/agents");
    expect(await heading("Agents")).toBeInTheDocument();
  });

  it("sends an incomplete onboarding there once per page load, then lets the app show", async () => {
    vi.resetModules();
    const fresh = await import("./testing/renderRoutes");
    fresh.stubPlatform({ onboarding: false });
    const first = fresh.renderRoutes("/billing");
    await waitFor(() => expect(location()).toBe("/onboarding"));
    expect(await heading("Welcome to Zelm, Ada")).toBeInTheDocument();
    first.unmount();

    fresh.renderRoutes("/");
    expect(await heading("Home")).toBeInTheDocument();
    expect(location()).toBe("/");
  });
});
