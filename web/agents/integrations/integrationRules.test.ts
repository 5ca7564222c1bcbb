// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  availableEntries,
  configToFormValues,
  formValuesToConfig,
  integrationDisplayState,
  integrationStatusInfo,
  isInstallStale,
  isNewerVersion,
  pricingText,
  toggleSelection,
  type CatalogueEntry,
  type ConfigField,
} from "./integrationRules";

describe("integrationDisplayState", () => {
  it.each([
    ["removed", "active", true, "removing"],
    ["removed", "removing", false, "removing"],
    ["removed", "error", true, "pending_removal"],
    ["removed", undefined, true, "pending_removal"],
    ["active", "error", false, "error"],
    ["active", "installing", false, "installing"],
    ["active", "inactive", true, "installing"],
    ["active", "inactive", false, "pending_agent"],
    ["active", "unknown", false, "pending_agent"],
    ["active", undefined, true, "installing"],
  ])("desired %s, actual %s, online %s → %s", (desiredStatus, actualStatus, online, expected) => {
    expect(integrationDisplayState({ desiredStatus, actualStatus }, online)).toBe(expected);
  });

  it("labels both removal states alike and anything else as unknown", () => {
    expect(integrationStatusInfo("pending_removal")).toEqual({ variant: "neutral", icon: "⏳", label: "Removing..." });
    expect(integrationStatusInfo("toString").label).toBe("Unknown");
  });
});

describe("isNewerVersion", () => {
  it.each([
    ["1.2.0", "1.2.0-beta.1", true],
    ["1.2.0-beta.2", "1.2.0-beta.1", false],
    ["1.2.0-beta.1", "1.2.0", false],
    ["1.10.0", "1.9.9", true],
    ["1.9.9", "1.10.0", false],
    ["2.0.0", "1.99.99", true],
    ["1.2.0+build.7", "1.2.0", false],
    ["1.2.1+build.7", "1.2.0", true],
    ["v1.2.0", "1.0.0", false],
    ["1.2", "1.0.0", false],
    ["1.2.0", undefined, false],
    ["1.2.0", "1.2.0", false],
  ])("%s over %s → %s", (candidate, installed, expected) => {
    expect(isNewerVersion(candidate, installed)).toBe(expected);
  });
});

it("treats an install as stale only after a minute without an update", () => {
  const now = Date.parse("2026-12-14T12:00:00Z");
  expect(isInstallStale("2026-12-14T11:58:59Z", now)).toBe(true);
  expect(isInstallStale("2026-12-14T11:59:30Z", now)).toBe(false);
  expect(isInstallStale(undefined, now)).toBe(false);
  expect(isInstallStale("not a date", now)).toBe(false);
});

describe("config conversion", () => {
  const schema: ConfigField[] = [
    { key: "conn", type: "oauth_connect" },
    { key: "internal", type: "string", hidden: true, default: "x" },
    { key: "safe", type: "boolean", default: true },
    { key: "strict", type: "boolean" },
    { key: "limit", type: "number" },
    { key: "max", type: "number", default: 5 },
    { key: "tags", type: "multi_select", select_options: [{ value: "a", label: "A" }] },
    { key: "region", type: "select", default: "au" },
    { key: "note", type: "markdown" },
  ];

  it("opens a fresh install with the defaults as text", () => {
    expect(configToFormValues(schema)).toEqual({ safe: "true", strict: "", limit: "", max: "5", tags: "[]", region: "au", note: "" });
  });

  it("opens stored config, with a multi-select stored as text reading as no selection", () => {
    const values = configToFormValues(schema, { safe: false, limit: 3, tags: "a", region: { nested: 1 }, note: "hi" });
    expect(values).toMatchObject({ safe: "false", limit: "3", tags: "[]", region: "au", note: "hi" });
  });

  it("sends typed values, leaving out empty numbers, hidden and OAuth fields", () => {
    const config = formValuesToConfig(schema, { safe: "true", strict: "", limit: "", max: "12", tags: '["a"]', region: "us", note: "n" });
    expect(config).toEqual({ safe: true, strict: false, max: 12, tags: ["a"], region: "us", note: "n" });
  });

  it("sends an unparsable multi-select as an empty list and a missing value as text", () => {
    expect(formValuesToConfig(schema, { tags: "{oops" })).toMatchObject({ tags: [], region: "", note: "" });
  });

  it("round-trips a fresh form to the defaults, false for a boolean without one", () => {
    expect(formValuesToConfig(schema, configToFormValues(schema))).toEqual({
      safe: true, strict: false, max: 5, tags: [], region: "au", note: "",
    });
  });

  it.each([
    ["[]", "a", '["a"]'],
    ['["a","b"]', "a", '["b"]'],
    ["broken", "b", '["b"]'],
  ])("toggles %s with %s → %s", (text, value, expected) => {
    expect(toggleSelection(text, value)).toBe(expected);
  });
});

it("offers public entries for every runtime or for the agent's own", () => {
  const entry = (id: string, fields: Partial<CatalogueEntry> = {}): CatalogueEntry => ({ id, name: id, ...fields });
  const registry = [
    entry("open"),
    entry("listed", { visibility: "public", supported_agents: [] }),
    entry("hidden", { visibility: "hidden" }),
    entry("builtin"),
    entry("halvard-only", { supported_agents: ["halvard"] }),
  ];
  expect(availableEntries(registry, ["builtin"], "halvard").map((e) => e.id)).toEqual(["open", "listed", "halvard-only"]);
  expect(availableEntries(registry, ["builtin"], undefined).map((e) => e.id)).toEqual(["open", "listed"]);
});

it.each([
  [undefined, "Free"],
  [{ type: "free", price: 9 }, "Free"],
  [{ type: "paid", price: 5, interval: "month" }, "$5/mo"],
  [{ type: "paid", price: 120, currency: "USD", interval: "year" }, "$120/yr"],
  [{ type: "paid", price: 7, currency: "AUD" }, "A$7/mo"],
  [{ type: "paid", price: 3, currency: "EUR", interval: "year" }, "EUR3/yr"],
])("prices %j as %s", (pricing, expected) => {
  expect(pricingText(pricing)).toBe(expected);
});
