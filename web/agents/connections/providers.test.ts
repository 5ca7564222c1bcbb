// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  isOAuthReconnectable,
  offeredProviders,
  providerDisplayName,
  providerSubscriptionLabel,
  statusBadge,
} from "./providers";
import { cardScopeLabel, headingScopeLabel, scopeChoices } from "./scopes";

describe("the add dialog's catalogue", () => {
  it.each([
    ["", ["custom", "atlassian", "github", "google", "microsoft", "myob", "notion", "salesforce", "xero"]],
    ["cus", ["custom"]],
    // The lower-cased custom label holds "git" too, so custom leads.
    ["git", ["custom", "github"]],
    ["  GOOGLE ", ["google"]],
    ["jira", ["atlassian"]],
    // Set up elsewhere, never offered here.
    ["slack", []],
    ["mobile", []],
    ["toString", []],
  ])("%j lists %j", (search, expected) => {
    expect(offeredProviders(search)).toEqual(expected);
  });
});

describe("provider rules", () => {
  it.each([
    ["github", "GitHub", true],
    ["atlassian", "Atlassian (Jira + Confluence)", true],
    ["slack", "Slack", true],
    ["mobile", "Mobile number", false],
    ["custom", "custom", false],
    ["acme", "acme", true],
    ["constructor", "constructor", true],
  ])("%s is named %j, reconnectable %s", (provider, name, reconnect) => {
    expect(providerDisplayName(provider)).toBe(name);
    expect(isOAuthReconnectable(provider)).toBe(reconnect);
  });

  it.each([
    [{ provider: "mobile", providerMetadata: { totalMonthlyPrice: 4.5 } }, "Mobile number — $4.50/month"],
    [{ provider: "mobile", providerMetadata: { totalMonthlyPrice: 1234.5 } }, "Mobile number — $1,234.50/month"],
    [{ provider: "mobile", providerMetadata: { totalMonthlyPrice: 0 } }, "Mobile number"],
    [{ provider: "mobile", providerMetadata: { totalMonthlyPrice: "4.5" } }, "Mobile number"],
    [{ provider: "mobile", providerMetadata: { totalMonthlyPrice: Infinity } }, "Mobile number"],
    [{ provider: "mobile", providerMetadata: null }, "Mobile number"],
    [{ provider: "github", providerMetadata: { totalMonthlyPrice: 9 } }, undefined],
  ])("subscription label of %j", (connection, expected) => {
    expect(providerSubscriptionLabel(connection)).toBe(expected);
  });

  it.each([
    ["active", "success", "Connected"],
    ["pending", "info", "Provisioning"],
    ["expired", "warning", "Token expired"],
    ["error", "error", "Error"],
    ["revoked", "warning", "Revoked"],
    ["paused", "neutral", "paused"],
  ])("status %s shows %s %j", (status, variant, label) => {
    expect(statusBadge(status)).toEqual({ variant, label });
  });
});

describe("scope labels", () => {
  it.each([
    ["", "tenant root", "Tenant root"],
    ["agent:abc", "agent abc", "Agent abc"],
    ["team:eng", "team:eng", "team:eng"],
    ["team:", "team", "team"],
  ])("%j reads %j on a card and %j as a heading", (scope, card, heading) => {
    expect(cardScopeLabel(scope)).toBe(card);
    expect(headingScopeLabel(scope)).toBe(heading);
  });
});

describe("where a connection can move", () => {
  const agents = [{ agentId: "b2", name: "Zed" }, { agentId: "a1", name: "Atlas" }, { agentId: "" }, null, { agentId: "c3" }];
  it.each([
    ["", ["agent:a1", "agent:c3", "agent:b2"]],
    ["agent:b2", ["", "agent:a1", "agent:c3"]],
  ])("from %j the choices are %j", (current, expected) => {
    expect(scopeChoices(agents, current).map((c) => c.scope)).toEqual(expected);
  });

  it("names agents by name, else id, and offers the tenant root without agents", () => {
    expect(scopeChoices(agents, "").map((c) => c.label)).toEqual(["Atlas", "c3", "Zed"]);
    expect(scopeChoices(undefined, "agent:x")).toEqual([{ scope: "", label: "Tenant root", kind: "tenant" }]);
  });
});
