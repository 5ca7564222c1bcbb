import { act, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter, Route, Routes } from "react-router";
import { authStandIn, resetAuth, signInAs } from "../../auth/testing";
import { AccountSwitcherList } from "./AccountSwitcherList";
import type { AccountSession } from "./accountSessions";
import { CALLBACK_FALLBACK_MS, OAuthCallbackPage } from "./OAuthCallbackPage";
import { useMultiSession } from "./useMultiSession";
import { useStableGetToken } from "../../auth/useStableGetToken";

beforeEach(() => resetAuth());

const claims = (token: string | null) => JSON.parse(atob(token!.split(".")[1].replace(/-/g, "+").replace(/_/g, "/")));

describe("useMultiSession", () => {
  it("switches, removes another account, and signs out completely with the last one", async () => {
    const ada = signInAs("ada@example.test");
    const grace = signInAs("grace@example.test");
    const { result } = renderHook(() => useMultiSession());
    expect(result.current.sessions.map((s) => [s.fullName, s.isActive])).toEqual([
      ["Ada Lovelace", false],
      ["Grace Hopper", true],
    ]);

    await act(() => result.current.switchAccount(ada.id));
    expect(result.current.activeSessionId).toBe(ada.id);

    await act(() => result.current.removeAccount(grace.id));
    expect(result.current.sessions.map((s) => s.sessionId)).toEqual([ada.id]);
    expect(result.current.activeSessionId).toBe(ada.id);

    await act(() => result.current.removeAccount(ada.id));
    expect(result.current.sessions).toEqual([]);
    expect(authStandIn().activeSession()).toBeNull();
  });

  it("removing the active account hands over to the remaining one", async () => {
    const ada = signInAs("ada@example.test");
    const grace = signInAs("grace@example.test");
    const { result } = renderHook(() => useMultiSession());
    await act(() => result.current.removeAccount(grace.id));
    expect(result.current.activeSessionId).toBe(ada.id);
    expect(result.current.sessions.map((s) => s.sessionId)).toEqual([ada.id]);
  });

  it("logs a failed switch and keeps the list", async () => {
    signInAs("ada@example.test");
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const { result } = renderHook(() => useMultiSession());
    await act(() => result.current.switchAccount("sess_gone"));
    expect(error).toHaveBeenCalledWith("[useMultiSession] Failed to switch account:", expect.any(Error));
    expect(result.current.sessions).toHaveLength(1);
    error.mockRestore();
  });

  it("adding an account calls the caller's handler", () => {
    const onAddAccount = vi.fn();
    const { result } = renderHook(() => useMultiSession({ onAddAccount }));
    result.current.addAccount();
    expect(onAddAccount).toHaveBeenCalledTimes(1);
  });
});

describe("useStableGetToken", () => {
  it("keeps one identity and answers with the account active at call time", async () => {
    const ada = signInAs("ada@example.test");
    signInAs("grace@example.test");
    const { result, rerender } = renderHook(() => useStableGetToken());
    const held = result.current;
    expect(claims(await held()).sub).toBe("user_grace");
    await act(() => authStandIn().setActive({ session: ada.id }));
    rerender();
    expect(result.current).toBe(held);
    expect(claims(await held({ template: "t" }))).toMatchObject({ sub: "user_ada", template: "t" });
  });
});

const account = (id: string, over: Partial<AccountSession> = {}): AccountSession => ({
  sessionId: id,
  userId: "u_" + id,
  firstName: null,
  lastName: null,
  fullName: null,
  email: null,
  imageUrl: "",
  isActive: false,
  ...over,
});

describe("AccountSwitcherList", () => {
  function mount(sessions: AccountSession[]) {
    const handlers = { onSwitch: vi.fn(), onRemove: vi.fn(), onAdd: vi.fn() };
    const view = render(<AccountSwitcherList sessions={sessions} {...handlers} />);
    return { ...handlers, ...view };
  }

  it("renders nothing without sessions", () => {
    expect(mount([]).container).toBeEmptyDOMElement();
  });

  it("marks the active account, switches by click and keys, and removes only after Confirm", async () => {
    const user = userEvent.setup();
    const { onSwitch, onRemove, onAdd } = mount([
      account("s1", { fullName: "Ada Lovelace", email: "ada@x.test" }),
      account("s2", { fullName: "Grace Hopper", email: "grace@x.test", isActive: true }),
    ]);
    expect(screen.getByText("ada@x.test")).toBeInTheDocument();
    expect(screen.queryByRole("menuitem", { name: "Remove Grace Hopper" })).toBeNull();
    expect(screen.getByRole("menuitemradio", { name: /Grace Hopper/ })).toHaveAttribute("aria-checked", "true");
    expect(screen.getByLabelText("Active account")).toBeInTheDocument();

    const row = screen.getByRole("menuitemradio", { name: /Ada Lovelace/ });
    expect(row).toHaveAttribute("aria-checked", "false");
    await user.click(row);
    row.focus();
    await user.keyboard("{Enter}");
    await user.keyboard(" ");
    expect(onSwitch.mock.calls).toEqual([["s1"], ["s1"], ["s1"]]);

    await user.click(screen.getByRole("menuitem", { name: "Remove Ada Lovelace" }));
    expect(onSwitch).toHaveBeenCalledTimes(3);
    expect(screen.getByText("Remove Ada Lovelace?")).toBeInTheDocument();
    expect(screen.getByRole("menuitem", { name: "Cancel" })).toHaveFocus();
    await user.keyboard("{Enter}");
    expect(onRemove).not.toHaveBeenCalled();
    expect(screen.queryByText("Remove Ada Lovelace?")).toBeNull();
    expect(screen.getByRole("menuitemradio", { name: /Ada Lovelace/ })).toHaveFocus();

    await user.click(screen.getByRole("menuitem", { name: "Remove Ada Lovelace" }));
    await user.click(screen.getByRole("menuitem", { name: "Confirm" }));
    expect(onRemove).toHaveBeenCalledWith("s1");
    expect(screen.queryByText("Remove Ada Lovelace?")).toBeNull();

    await user.click(screen.getByRole("menuitem", { name: "Add another account" }));
    expect(onAdd).toHaveBeenCalledTimes(1);
  });

  it.each([
    [{ email: "bob@x.test" }, "bob@x.test", "B"],
    [{}, "Account", "?"],
  ])("without a full name %j shows %s and the letter %s, with no second line", (over, name, letter) => {
    mount([account("s1", over)]);
    expect(screen.getByText(name)).toBeInTheDocument();
    expect(screen.getByText(letter)).toBeInTheDocument();
    expect(screen.getAllByText(name)).toHaveLength(1);
  });
});

describe("OAuthCallbackPage", () => {
  it("shows the message and lands on /", async () => {
    render(
      <MemoryRouter initialEntries={["/oauth-callback?code=x"]}>
        <Routes>
          <Route path="/oauth-callback" element={<OAuthCallbackPage />} />
          <Route path="/" element={<p>home</p>} />
        </Routes>
      </MemoryRouter>,
    );
    expect(await screen.findByText("home")).toBeInTheDocument();
  });

  it("falls back to a history replace when the router has not moved", () => {
    vi.useFakeTimers();
    window.history.replaceState(null, "", "/oauth-callback?code=x");
    const popstate = vi.fn();
    window.addEventListener("popstate", popstate);
    // A router that ignores navigation keeps the page on screen.
    render(
      <MemoryRouter initialEntries={["/oauth-callback"]}>
        <Routes>
          <Route path="*" element={<OAuthCallbackPage />} />
        </Routes>
      </MemoryRouter>,
    );
    expect(screen.getByText("Completing sign-in…")).toBeInTheDocument();
    vi.advanceTimersByTime(CALLBACK_FALLBACK_MS);
    window.removeEventListener("popstate", popstate);
    vi.useRealTimers();
    expect(window.location.pathname).toBe("/");
    expect(popstate).toHaveBeenCalledTimes(1);
  });
});
