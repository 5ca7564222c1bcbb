// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { Agent } from "../api";
import { greeting, homeAgents, searchAgents, shortModelName, usableAgents } from "./agentList";

const agents = (names: string[]): Agent[] => names.map((name) => ({ agentId: `agt_${name}`, name, status: "running" }));
const ids = (list: Agent[]) => list.map((a) => a.name);

describe("agent overview lists", () => {
  it("home shows six agents, online ones first in list order, and says there are more", () => {
    const all = agents(["a", "b", "c", "d", "e", "f", "g"]);
    const { shown, more } = homeAgents(all, new Set(["agt_g", "agt_c"]));
    expect(ids(shown)).toEqual(["c", "g", "a", "b", "d", "e"]);
    expect(more).toBe(true);
    expect(homeAgents(all.slice(0, 6), new Set()).more).toBe(false);
  });

  it.each([
    ["  ", ["Atlas", "juniper", "Ledger"]],
    [" LED ", ["Ledger"]],
    ["j", ["juniper"]],
    ["zz", []],
  ])("search %j keeps %j, online first", (search, expected) => {
    const list = agents(["Atlas", "juniper", "Ledger"]);
    expect(ids(searchAgents(list, search, new Set(["agt_Ledger"])))).toEqual(
      expected.includes("Ledger") ? ["Ledger", ...expected.filter((n) => n !== "Ledger")] : expected,
    );
  });

  it("drops records no card can show", () => {
    expect(usableAgents([{ agentId: "a", name: "A" }, { agentId: 3 }, null, "x", { name: "B" }])).toHaveLength(1);
    expect(usableAgents({ agents: [] })).toEqual([]);
  });

  it.each([
    ["openai/gpt-4o", "gpt-4o"],
    ["claude-opus-4-8", "claude-opus-4-8"],
    ["a/b/c", "c"],
  ])("model chip of %s reads %s", (id, chip) => {
    expect(shortModelName(id)).toBe(chip);
  });

  it.each([
    [0, "Good morning"],
    [11, "Good morning"],
    [12, "Good afternoon"],
    [17, "Good afternoon"],
    [18, "Good evening"],
  ])("at %s o'clock: %s", (hour, text) => {
    expect(greeting(hour)).toBe(text);
  });
});
