import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { ThemeProvider } from "../../ui/theme";
import { useUnsavedEdit } from "../../ui";
import { authStandIn, DEFAULT_SEED, resetAuth, signInAs } from "../../auth/testing";
import type { SeedOrganization } from "../../auth/memory/store";
import { AppSidebar } from "./AppSidebar";
import { OrgSwitcher } from "./OrgSwitcher";

function Where() {
  return <output data-testid="location">{useLocation().pathname}</output>;
}

function mountSidebar(path = "/") {
  return render(
    <ThemeProvider>
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="*" element={<AppSidebar />} />
        </Routes>
        <Where />
      </MemoryRouter>
    </ThemeProvider>,
  );
}

beforeEach(() => resetAuth());

describe("AppSidebar", () => {
  beforeEach(() => signInAs("ada@example.test"));

  it("marks the link of the current section", () => {
    mountSidebar("/agents/a1");
    expect(screen.getAllByRole("link").filter((l) => l.closest("nav"))).toHaveLength(10);
    expect(screen.getByRole("link", { name: "Agents" })).toHaveAttribute("aria-current", "page");
    expect(screen.getByRole("link", { name: "Home" })).not.toHaveAttribute("aria-current");
  });

  it("the account menu switches theme, closes on Escape and outside presses, and signs out of everything", async () => {
    const user = userEvent.setup();
    signInAs("grace@example.test");
    mountSidebar();
    const accountButton = screen.getByRole("button", { name: /Grace Hopper/ });
    await user.click(accountButton);
    expect(screen.getByRole("menu")).toBeInTheDocument();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();

    await user.click(accountButton);
    await user.click(document.body);
    expect(screen.queryByRole("menu")).toBeNull();

    await user.click(accountButton);
    const toggle = screen.getByRole("menuitem", { name: document.documentElement.dataset.theme === "light" ? "Dark mode" : "Light mode" });
    await user.click(toggle);
    expect(screen.queryByRole("menu")).toBeNull();
    await user.click(accountButton);
    expect(screen.getByRole("menuitem", { name: /mode$/ })).not.toHaveTextContent(toggle.textContent!);

    await user.click(screen.getByRole("menuitem", { name: "Sign out" }));
    expect(authStandIn().getSnapshot().sessions).toEqual([]);
  });

  it("the account menu works from the keyboard and returns the focus to its button", async () => {
    const user = userEvent.setup();
    mountSidebar();
    const accountButton = screen.getByRole("button", { name: /Ada Lovelace/ });
    accountButton.focus();
    await user.keyboard("{Enter}");
    const items = () => screen.getAllByRole("menuitem").concat(screen.getAllByRole("menuitemradio"));
    expect(items().some((item) => item === document.activeElement)).toBe(true);
    await user.keyboard("{End}");
    expect(screen.getByRole("menuitem", { name: "Sign out" })).toHaveFocus();
    await user.keyboard("{ArrowDown}");
    expect(document.activeElement?.getAttribute("role")).toMatch(/^menuitem/);
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(accountButton).toHaveFocus();

    await user.keyboard("{ArrowUp}");
    expect(screen.getByRole("menuitem", { name: "Sign out" })).toHaveFocus();
    await user.keyboard("{ArrowUp}");
    expect(screen.getByRole("menuitem", { name: /mode$/ })).toHaveFocus();
    await user.keyboard("{Enter}");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(accountButton).toHaveFocus();
  });

  it("a sign-out that fails is shown", async () => {
    const user = userEvent.setup();
    const store = authStandIn();
    const signOut = store.signOut.bind(store);
    store.signOut = () => Promise.reject(new Error("offline"));
    try {
      mountSidebar();
      await user.click(screen.getByRole("button", { name: /Ada Lovelace/ }));
      await user.click(screen.getByRole("menuitem", { name: "Sign out" }));
      expect(await screen.findByRole("alert")).toHaveTextContent("Sign-out failed: offline");
    } finally {
      store.signOut = signOut;
    }
  });

  it.each([
    ["Sign out", "menuitem", () => expect(authStandIn().getSnapshot().sessions).toEqual([])],
    ["Ada Lovelace", "menuitemradio", (ada: string) => expect(authStandIn().activeSession()?.id).toBe(ada)],
  ] as const)("the account menu's %s asks about an unsaved edit first and waits for the answer", async (item, role, done) => {
    const ada = authStandIn().activeSession()!.id;
    const grace = signInAs("grace@example.test").id;
    const discard = vi.fn();
    function OpenEdit() {
      return useUnsavedEdit(true, "plan.md", discard).dialog;
    }
    const user = userEvent.setup();
    mountSidebar();
    render(<OpenEdit />);
    const accountButton = screen.getByRole("button", { name: /Grace Hopper/ });
    const choose = async () => {
      await user.click(accountButton);
      await user.click(screen.getByRole(role, { name: new RegExp(item) }));
      return screen.findByRole("dialog", { name: "Discard unsaved changes?" });
    };

    await user.click(within(await choose()).getByRole("button", { name: "Keep editing" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(authStandIn().activeSession()?.id).toBe(grace);
    expect(discard).not.toHaveBeenCalled();
    expect(accountButton).toHaveFocus();

    await user.click(within(await choose()).getByRole("button", { name: "Discard" }));
    await waitFor(() => done(ada));
    expect(discard).toHaveBeenCalledTimes(1);
  });

  it("adding an account from the menu goes to the sign-in page", async () => {
    const user = userEvent.setup();
    mountSidebar("/settings");
    await user.click(screen.getByRole("button", { name: /Ada Lovelace/ }));
    await user.click(screen.getByRole("menuitem", { name: "Add another account" }));
    expect(screen.getByTestId("location")).toHaveTextContent("/sign-in");
    expect(screen.queryByRole("menu")).toBeNull();
  });
});

describe("OrgSwitcher", () => {
  it("offers every membership, also beyond the first page, and switches the active organisation", async () => {
    resetAuth({
      ...DEFAULT_SEED,
      membershipPageSize: 1,
      organizations: ["Acme", "Initech", "Globex"].map((name) => ({
        id: "org_" + name.toLowerCase(),
        name,
        members: [{ userId: "user_ada", role: "org:member" }],
      })),
    });
    signInAs("ada@example.test");
    const user = userEvent.setup();
    render(<OrgSwitcher compact />);
    await user.click(screen.getByRole("button", { name: "Switch organisation, current: Personal" }));
    await waitFor(() =>
      expect(screen.getAllByRole("menuitemradio").map((o) => o.textContent)).toEqual([
        "Personal",
        "AAcmeorg:member",
        "IInitechorg:member",
        "GGlobexorg:member",
      ]),
    );
    expect(screen.getByRole("menuitemradio", { name: /Personal/ })).toHaveAttribute("aria-checked", "true");
    await user.click(screen.getByRole("menuitemradio", { name: /Globex/ }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(authStandIn().activeSession()?.activeOrgId).toBe("org_globex");
    expect(screen.getByRole("button", { name: "Switch organisation, current: Globex" })).toHaveTextContent("Globex");
  });

  // Seeds as the auth service might send them; the stand-in passes them on unread, as the service's SDK does.
  const hostile = (organization: Record<string, unknown>, role: unknown = "org:member") =>
    ({ ...organization, members: [{ userId: "user_ada", role }] }) as unknown as SeedOrganization;
  it.each([
    ["a name that is an object", hostile({ id: "org_bad", name: { text: "Bad" } })],
    ["a name that is null", hostile({ id: "org_bad", name: null })],
    ["no fields at all", hostile({})],
    ["a role that is an object", hostile({ id: "org_bad", name: "Bad" }, { key: "org:admin" })],
    ["a numeric id", hostile({ id: 7, name: "Bad" })],
    ["an image URL that is an object", hostile({ id: "org_img", name: "Pictured", imageUrl: { href: "x" } })],
  ])("an organisation with %s is left out or read plainly, and the switcher stays", async (_name, organization) => {
    resetAuth({ ...DEFAULT_SEED, organizations: [organization, ...DEFAULT_SEED.organizations!] });
    signInAs("ada@example.test");
    const user = userEvent.setup();
    render(<OrgSwitcher compact />);
    await user.click(screen.getByRole("button", { name: "Switch organisation, current: Personal" }));
    const names = screen.getAllByRole("menuitemradio").map((o) => o.textContent);
    expect(names.filter((n) => !n?.includes("Pictured"))).toEqual(["Personal", "AAcmeorg:admin", "IInitechorg:member"]);
  });

  it("an unsaved edit is asked about before another organisation replaces it, and the switch waits for the answer", async () => {
    signInAs("ada@example.test");
    const discard = vi.fn();
    function OpenEdit() {
      return useUnsavedEdit(true, "plan.md", discard).dialog;
    }
    const user = userEvent.setup();
    render(
      <>
        <OrgSwitcher compact />
        <OpenEdit />
      </>,
    );
    const choose = async () => {
      await user.click(screen.getByRole("button", { name: /Switch organisation, current:/ }));
      await user.click(await screen.findByRole("menuitemradio", { name: /Initech/ }));
      return screen.findByRole("dialog", { name: "Discard unsaved changes?" });
    };

    await user.click(within(await choose()).getByRole("button", { name: "Keep editing" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(authStandIn().activeSession()?.activeOrgId).toBeNull();
    expect(discard).not.toHaveBeenCalled();

    await user.click(within(await choose()).getByRole("button", { name: "Discard" }));
    await waitFor(() => expect(authStandIn().activeSession()?.activeOrgId).toBe("org_initech"));
    expect(discard).toHaveBeenCalledTimes(1);
  });

  it("an active organisation that cannot be read shows as none, and the rest stay offered", async () => {
    resetAuth({ ...DEFAULT_SEED, organizations: [hostile({ id: "org_bad", name: null }), ...DEFAULT_SEED.organizations!] });
    const session = signInAs("ada@example.test");
    await authStandIn().setActive({ session: session.id, organization: "org_bad" });
    const user = userEvent.setup();
    render(<OrgSwitcher compact />);
    await user.click(screen.getByRole("button", { name: "Switch organisation, current: No organisation" }));
    expect(screen.getAllByRole("menuitemradio").map((o) => o.textContent)).toEqual(["PersonalJust you", "AAcmeorg:admin", "IInitechorg:member"]);
  });

  it("works from the keyboard: Enter opens, arrows move, Enter chooses, Escape returns to the trigger", async () => {
    signInAs("ada@example.test");
    const user = userEvent.setup();
    render(<OrgSwitcher compact />);
    const trigger = screen.getByRole("button", { name: /Switch organisation/ });
    trigger.focus();
    await user.keyboard("{Enter}");
    expect(screen.getByRole("menuitemradio", { name: /Personal/ })).toHaveFocus();
    await user.keyboard("{ArrowUp}");
    expect(screen.getByRole("menuitemradio", { name: /Initech/ })).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("menu")).toBeNull();
    expect(trigger).toHaveFocus();

    await user.keyboard("{Enter}{ArrowDown}{Enter}");
    expect(authStandIn().activeSession()?.activeOrgId).toBe("org_acme");
    expect(trigger).toHaveFocus();
  });

  it.each([
    ["an error", new Error("network down"), "Couldn't switch organisation: network down"],
    ["a plain object with a message", { message: "network down" }, "Couldn't switch organisation: network down"],
    ["nothing to tell", {}, "Couldn't switch organisation"],
  ])("a switch that fails says so instead of closing as if it had worked: %s", async (_label, thrown, shown) => {
    signInAs("ada@example.test");
    const user = userEvent.setup();
    const store = authStandIn();
    const setActive = store.setActive.bind(store);
    store.setActive = () => Promise.reject(thrown);
    try {
      render(<OrgSwitcher compact />);
      await user.click(screen.getByRole("button", { name: /Switch organisation/ }));
      await user.click(screen.getByRole("menuitemradio", { name: /Acme/ }));
      expect((await screen.findByRole("alert")).textContent).toBe(shown);
      expect(screen.getByRole("button", { name: "Switch organisation, current: Personal" })).toBeInTheDocument();
    } finally {
      store.setActive = setActive;
    }
  });
});
