import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { openSignedIn, usePlatformStandIn, useWebUi } from "../e2e";

const web = useWebUi();
const standIn = usePlatformStandIn();

/** Ids an address must carry as they are; "a/b" and "a%2Fb" stand side by side, as decoding one twice names the other. */
const OPENABLE = [
  { id: "a%2Fb", name: "Percent" },
  { id: "a/b", name: "Slash" },
  { id: "a?b", name: "Question" },
  { id: "a#b", name: "Hash" },
];
/** No address can hold this id: a URL collapses it. */
const DOTS = { id: "..", name: "Dots" };

type Stored = Record<string, unknown>;

interface Kind {
  noun: string;
  list: string;
  /** Where the platform keeps these records. */
  records: string;
  slice: string;
  idKey: string;
  record: (id: string, name: string) => Stored;
  /** The card that opens the record's page. */
  card: (page: Page, name: string) => ReturnType<Page["locator"]>;
  /** From the record's page, deletes it. */
  remove: (page: Page) => Promise<void>;
  /** Whether the stand-in still holds the record. */
  kept: (record: Stored) => boolean;
}

const tab = (page: Page, name: string) => page.getByRole("tablist").getByRole("tab", { name, exact: true }).click();
const confirm = (page: Page, dialog: string, button: string) =>
  page.getByRole("dialog", { name: dialog }).getByRole("button", { name: button, exact: true }).click();

/** A team or a project: its card opens with a click, and its Settings tab deletes it after asking. */
const workspaceKind = (noun: "team" | "project", record: (id: string, name: string) => Stored): Kind => ({
  noun,
  list: `/${noun}s`,
  records: `/org/${noun}s`,
  slice: `${noun}s`,
  idKey: `${noun}Id`,
  record,
  card: (page, name) => page.getByRole("button", { name: new RegExp(`^${name}`) }),
  remove: async (page) => {
    await tab(page, "Settings");
    await page.getByRole("button", { name: `Delete ${noun}` }).click();
    await confirm(page, `Delete ${noun}`, "Delete");
  },
  kept: () => true,
});

const CREATED = "2026-01-05T00:00:00Z";

const kinds: Kind[] = [
  workspaceKind("team", (teamId, name) => ({ teamId, name, description: null, parentTeamId: null, members: [], createdAt: CREATED })),
  workspaceKind("project", (projectId, name) => ({
    projectId,
    name,
    description: null,
    status: "active",
    parentProjectId: null,
    members: [],
    goals: [],
    createdAt: CREATED,
  })),
  {
    noun: "agent",
    list: "/agents",
    records: "/agents",
    slice: "agents",
    idKey: "agentId",
    record: (agentId, name) => ({ ...(standIn.platform.state.get("agents") as Stored[])[0], agentId, name, status: "stopped" }),
    card: (page, name) => page.getByRole("button", { name, exact: true }),
    remove: async (page) => {
      const toggle = page.getByRole("button", { name: /agent info$/ });
      if ((await toggle.getAttribute("aria-pressed")) !== "true") await toggle.click();
      await page.getByRole("complementary", { name: "Agent info" }).getByRole("button", { name: "Delete", exact: true }).click();
      await confirm(page, "Delete agent?", "Delete agent");
    },
    // The platform marks a deleted agent rather than dropping it.
    kept: (agent) => agent.status !== "deleted",
  },
];

const pathname = (page: Page) => page.evaluate(() => location.pathname);

describe("a record's page names the record its card opened", () => {
  it.each(kinds)("$noun: each page shows its own record and deletes it, and nothing else", async (kind) => {
    const named = (name: string) => `${name} ${kind.noun}`;
    const seeded = standIn.platform.state.get(kind.slice) as Stored[];
    standIn.platform.state.set(kind.slice, [...seeded, ...[...OPENABLE, DOTS].map(({ id, name }) => kind.record(id, named(name)))]);
    const remaining = () =>
      (standIn.platform.state.get(kind.slice) as Stored[]).filter(kind.kept).map((record) => record[kind.idKey] as string);

    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, kind.list);
      for (const [index, { id, name }] of OPENABLE.entries()) {
        await kind.card(page, named(name)).click();
        await page.getByRole("heading", { level: 1, name: named(name) }).waitFor();
        expect(await pathname(page)).toBe(`${kind.list}/${encodeURIComponent(id)}`);

        await kind.remove(page);
        await expect.poll(() => pathname(page)).toBe(kind.list);
        const deletes = standIn.platform.log.entries.filter((e) => e.method === "DELETE").map((e) => e.path);
        expect(deletes.at(-1)).toBe(`${kind.records}/${encodeURIComponent(id)}`);
        expect(deletes).toHaveLength(index + 1);
        const left = remaining();
        expect(left).not.toContain(id);
        for (const later of OPENABLE.slice(index + 1)) expect(left).toContain(later.id);
      }

      // The record no address can hold says so on its card, and opening it goes nowhere.
      const dots = kind.card(page, named(DOTS.name)).or(page.getByText(named(DOTS.name), { exact: true }));
      await page.getByText(/can't be opened: Invalid path segment "\.\."/).waitFor();
      await dots.first().click();
      expect(await pathname(page)).toBe(kind.list);
      expect(remaining()).toContain(DOTS.id);
    });
  });
});
