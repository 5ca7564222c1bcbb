// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { UsageLimit } from "../api/groups/balance";
import { capChips, limitFilterText, usageLimitForm, usageLimitPayload } from "./usageLimits";

const limit = (fields: Partial<UsageLimit>): UsageLimit => ({ limitId: "lim_1", scopeType: "tenant", ...fields });

describe("usage limit rows", () => {
  it.each([
    [limit({ limitPerDayUsd: 20 }), ["$20.00/day"], "All services"],
    [limit({ limitPerHourUsd: 0, limitPerDayUsd: 5, limitPerYearUsd: 1000 }), ["$5.00/day", "$1000.00/yr"], "All services"],
    [limit({ serviceType: "ai", provider: "anthropic", limitPerMonthUsd: 1.5 }), ["$1.50/mo"], "ai / anthropic"],
    [limit({ product: "gpt", provider: "" }), [], "gpt"],
  ])("%j", (l, chips, filterText) => {
    expect(capChips(l)).toEqual(chips);
    expect(limitFilterText(l)).toBe(filterText);
  });
});

describe("usageLimitPayload", () => {
  it("editing sends only the caps and filters left filled, so emptied ones stay stored", () => {
    const form = usageLimitForm(limit({ provider: "anthropic", limitPerDayUsd: 50, limitPerMonthUsd: 500 }));
    form.caps.limitPerMonthUsd = "";
    form.caps.limitPerDayUsd = " 60 ";
    form.provider = "";
    expect(usageLimitPayload(form, true)).toEqual({ limitPerDayUsd: 60 });
  });

  it.each([
    ["tenant with a cap", { scopeType: "tenant", caps: { limitPerDayUsd: "20" } }, { scopeType: "tenant", limitPerDayUsd: 20 }],
    ["agent with its id and a filter", { scopeType: "agent", scopeId: "agt_1", serviceType: "ai", caps: { limitPerHourUsd: "0.5" } }, { scopeType: "agent", scopeId: "agt_1", serviceType: "ai", limitPerHourUsd: 0.5 }],
    ["agent without an id", { scopeType: "agent", caps: { limitPerHourUsd: "1" } }, null],
    ["no cap at all", { scopeType: "tenant", serviceType: "ai", caps: {} }, null],
  ])("new limit: %s", (_name, fields, expected) => {
    const base = usageLimitForm(undefined);
    const form = { ...base, ...fields, caps: { ...base.caps, ...fields.caps } };
    expect(usageLimitPayload(form, false)).toEqual(expected);
  });

  it("an edited limit starts from its stored values, absent caps empty", () => {
    const form = usageLimitForm(limit({ scopeType: "agent", scopeId: "agt_1", limitPerDayUsd: 7.25 }));
    expect(form).toMatchObject({ scopeType: "agent", scopeId: "agt_1", provider: "" });
    expect(form.caps).toEqual({ limitPerHourUsd: "", limitPerDayUsd: "7.25", limitPerWeekUsd: "", limitPerMonthUsd: "", limitPerYearUsd: "" });
  });
});
