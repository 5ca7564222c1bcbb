import { act, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeIpc, type FakeIpc } from "../../native/testing/fakeIpc";
import { ThemeProvider } from "../../ui/theme";
import { useAuth } from "../../auth";
import { AuthProvider } from "./AuthProvider";
import { resetAuth, signInAs } from "../../auth/testing";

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

describe("AuthProvider inside the host when the auth module fails", () => {
  it("shows the error with Reload instead of the spinner", async () => {
    fake = installFakeIpc({ handlers: { "plugin:clerk|initialize": () => Promise.reject("store unavailable") } });
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    // A page of its own: the auth client is loaded once per page.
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
    expect(await screen.findByRole("button", { name: "Reload" })).toBeInTheDocument();
    expect(screen.getByText("Something went wrong")).toBeInTheDocument();
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByText("app")).toBeNull();
    error.mockRestore();
  });
});
