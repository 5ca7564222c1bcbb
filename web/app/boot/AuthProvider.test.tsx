import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpc } from "../../native/testing/fakeIpc";
import { ThemeProvider } from "../../ui/theme";
import { useAuth } from "../../auth";
import { AuthProvider } from "./AuthProvider";
import { resetAuth, setAuthServiceReachable, signInAs } from "../../auth/testing";

function Probe() {
  const { isSignedIn, userId } = useAuth();
  return <p>{isSignedIn ? `in:${userId}` : "out"}</p>;
}

const mount = () =>
  render(
    <ThemeProvider>
      <AuthProvider>
        <Probe />
      </AuthProvider>
    </ThemeProvider>,
  );

let fake: FakeIpc | undefined;
beforeEach(() => resetAuth());
afterEach(() => {
  fake?.uninstall();
  fake = undefined;
});

describe("AuthProvider", () => {
  it("outside the host renders at once and never asks the host", () => {
    signInAs("ada@example.test");
    mount();
    expect(screen.getByText("in:user_ada")).toBeInTheDocument();
    expect(screen.queryByRole("status")).toBeNull();
  });

  it("inside the host waits for the auth module, which loads the kept session from the host store", async () => {
    const grace = signInAs("grace@example.test");
    signInAs("ada@example.test");
    let answer: ((value: unknown) => void) | undefined;
    fake = installFakeIpc({
      handlers: {
        "plugin:clerk|initialize": () => new Promise((resolve) => (answer = resolve)),
        "plugin:clerk|set_client_authorization_header": () => null,
      },
    });
    mount();
    expect(screen.getByRole("status")).toBeInTheDocument();
    expect(screen.queryByText(/in:|out/)).toBeNull();
    await vi.waitFor(() => expect(answer).toBeDefined());
    await act(async () => answer!({ publishableKey: "pk_test_host", authorizationHeader: `StandIn ${grace.id}` }));
    expect(await screen.findByText("in:user_grace")).toBeInTheDocument();
    expect(fake.callsOf("plugin:clerk|initialize")).toHaveLength(1);
  });
});

// A page of its own for each: the auth client is loaded once per page.
async function mountInFreshPage() {
  vi.resetModules();
  const { AuthProvider: FreshAuthProvider } = await import("./AuthProvider");
  const { ThemeProvider: FreshThemeProvider } = await import("../../ui/theme");
  render(
    <FreshThemeProvider>
      <FreshAuthProvider>
        <p>app</p>
      </FreshAuthProvider>
    </FreshThemeProvider>,
  );
}

describe("AuthProvider inside the host when the auth client cannot load", () => {
  it("a failure of the host's store shows the error with Reload instead of the spinner", async () => {
    fake = installFakeIpc({ handlers: { "plugin:clerk|initialize": () => Promise.reject("store unavailable") } });
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    await mountInFreshPage();
    expect(await screen.findByRole("button", { name: "Reload" })).toBeInTheDocument();
    expect(screen.getByText("Something went wrong")).toBeInTheDocument();
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByText("app")).toBeNull();
    error.mockRestore();
  });

  it("an auth service out of reach is said so with Retry, and the app starts once the machine is back online", async () => {
    signInAs("ada@example.test");
    setAuthServiceReachable(false);
    fake = installFakeIpc({
      handlers: {
        "plugin:clerk|initialize": () => ({ publishableKey: "pk_test_host", authorizationHeader: null }),
        "plugin:clerk|set_client_authorization_header": () => null,
      },
    });
    await mountInFreshPage();
    expect(await screen.findByRole("heading", { name: "Can't reach the sign-in service" })).toBeInTheDocument();
    expect(screen.queryByText("Something went wrong")).toBeNull();

    // Still out of reach: Retry asks again and the page stays as it is.
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await vi.waitFor(() => expect(fake!.callsOf("plugin:clerk|initialize")).toHaveLength(2));
    await vi.waitFor(() => expect(screen.getByRole("button", { name: "Retry" })).toBeEnabled());
    expect(screen.queryByText("app")).toBeNull();

    setAuthServiceReachable(true);
    act(() => void window.dispatchEvent(new Event("online")));
    expect(await screen.findByText("app")).toBeInTheDocument();
    expect(screen.queryByRole("heading", { name: "Can't reach the sign-in service" })).toBeNull();
  });
});
