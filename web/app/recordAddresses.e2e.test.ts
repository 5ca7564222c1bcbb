import { describe, expect, it } from "vitest";
import type { Page } from "playwright-core";
import { answerWithOther, openSignedIn, usePlatformStandIn, useWebUi } from "../e2e";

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

describe("a record whose id is the name of a list", () => {
  const orders = [
    { order: "the list, then the record", start: (kind: Kind) => kind.list },
    { order: "the record, then the list", start: (kind: Kind) => `${kind.list}/list` },
  ];
  const cases = kinds.filter((kind) => kind.noun !== "agent").flatMap((kind) => orders.map((order) => ({ ...order, kind, noun: kind.noun })));

  it.each(cases)("$noun: opening $order in one window shows each as itself", async ({ kind, start }) => {
    const name = `Listed ${kind.noun}`;
    const seeded = standIn.platform.state.get(kind.slice) as Stored[];
    const neighbour = seeded[0].name as string;
    standIn.platform.state.set(kind.slice, [...seeded, kind.record("list", name)]);
    const listShown = async (page: Page) => {
      await kind.card(page, neighbour).waitFor();
      await kind.card(page, name).waitFor();
    };
    const recordShown = (page: Page) => page.getByRole("heading", { level: 1, name }).waitFor();

    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, start(kind));
      if (start(kind) === kind.list) {
        await listShown(page);
        await kind.card(page, name).click();
        await recordShown(page);
      } else {
        await recordShown(page);
        await page.getByRole("navigation", { name: "Breadcrumb" }).getByRole("link", { name: kind.list === "/teams" ? "Teams" : "Projects" }).click();
        await listShown(page);
      }
      expect(await page.getByText(/could not be shown/).count()).toBe(0);
    });
  });
});

/** A record's page whose own read answers with the record of another id. */
interface Mixup {
  noun: string;
  page: string;
  /** The read the page makes, and the read whose answer it gets instead. */
  read: string;
  other: string;
  otherName: string;
}

const mixups: Mixup[] = [
  { noun: "agent", page: "/agents/agt_atlas7k2m", read: "/agents/agt_atlas7k2m", other: "/agents/agt_juniper3q", otherName: "Juniper" },
  { noun: "team", page: "/teams/team_platform", read: "/org/teams/team_platform", other: "/org/teams/team_eng", otherName: "Engineering" },
  {
    noun: "project",
    page: "/projects/proj_desktop_voice",
    read: "/org/projects/proj_desktop_voice",
    other: "/org/projects/proj_desktop",
    otherName: "Desktop app",
  },
];


const WRITES = new Set(["POST", "PUT", "PATCH", "DELETE"]);
const writes = () => standIn.platform.log.entries.filter((e) => WRITES.has(e.method)).map((e) => `${e.method} ${e.path}`);

describe("a page answered with another record than its address names", () => {
  it.each(mixups)("$noun: says so, and neither shows nor offers to change the other record", async ({ noun, page: address, read, other, otherName }) => {
    await answerWithOther(standIn.platform, read, other);
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, address);
      await page.getByText(`The platform sent another ${noun} than the one asked for.`).waitFor();
      expect(await page.getByRole("heading", { level: 1, name: otherName }).count()).toBe(0);
      // Nothing on the page acts on a record: no tabs, no agent panel, no Delete.
      expect(await page.getByRole("tablist").count()).toBe(0);
      expect(await page.getByRole("button", { name: /agent info$|^Delete/ }).count()).toBe(0);
      expect(writes()).toEqual([]);
    });
  });

  it("agent: a rename answered with another agent keeps the page on its own agent, whose Delete removes it", async () => {
    await answerWithOther(standIn.platform, "/agents/agt_atlas7k2m", "/agents/agt_juniper3q", "PATCH");
    await web.withPage({}, async (page) => {
      await openSignedIn(page, web.origin, "/agents/agt_atlas7k2m");
      await page.getByRole("heading", { level: 1, name: "Atlas" }).waitFor();
      const toggle = page.getByRole("button", { name: /agent info$/ });
      if ((await toggle.getAttribute("aria-pressed")) !== "true") await toggle.click();
      const panel = page.getByRole("complementary", { name: "Agent info" });
      await panel.getByRole("button", { name: "Rename agent" }).click();
      await panel.getByRole("textbox").fill("Atlas Prime");
      await panel.getByRole("button", { name: "Save name" }).click();
      await expect.poll(() => writes()).toEqual(["PATCH /agents/agt_atlas7k2m"]);
      // The platform's own record is read again; the answer's agent never becomes the page's.
      await expect.poll(() => standIn.platform.log.entries.filter((e) => e.method === "GET" && e.path === "/agents/agt_atlas7k2m").length).toBeGreaterThan(1);
      expect(await page.getByRole("heading", { level: 1, name: "Juniper" }).count()).toBe(0);

      await panel.getByRole("button", { name: "Delete", exact: true }).click();
      await confirm(page, "Delete agent?", "Delete agent");
      await expect.poll(() => writes()).toEqual(["PATCH /agents/agt_atlas7k2m", "DELETE /agents/agt_atlas7k2m"]);
    });
  });
});
