// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { AgentStatus, IntegrationInstall } from "../../api";
import {
  avatarFileError,
  canManageAgent,
  countInstalledIntegrations,
  isCardDeclineReason,
  isIntegrationActive,
  lifecycleActions,
  renameTarget,
} from "./rules";

describe("life-cycle actions", () => {
  it.each<[AgentStatus, string[]]>([
    ["running", ["stop", "reboot"]],
    ["failing", ["stop", "reboot"]],
    ["stopped", ["start"]],
    ["failed", ["start"]],
    ["billing_suspended", ["start"]],
    ["starting", []],
    ["provisioning", []],
    ["deleted", []],
  ])("a managed agent in %s offers %j", (status, actions) => {
    expect(lifecycleActions({ hostingType: "managed", status })).toEqual(actions);
  });

  it("a self-hosted agent offers none", () => {
    expect(lifecycleActions({ hostingType: "self-hosted", status: "stopped" })).toEqual([]);
    expect(lifecycleActions({ status: "running" })).toEqual([]);
  });
});

describe("card decline", () => {
  it.each([
    [null, false],
    ["", false],
    ["Card_Declined", true],
    ["PAYMENT_DECLINED", true],
    ["expired_card", true],
    ["invoice_overdue", false],
  ])("%j → %s", (reason, declined) => expect(isCardDeclineReason(reason)).toBe(declined));
});

describe("manage permission", () => {
  it.each<[string[] | null | undefined, boolean]>([
    [undefined, false],
    [null, true],
    [[], false],
    [["org:all:manage"], true],
    [["agent:manage"], true],
    [["agent:agt_1:agent:manage"], true],
    [["org:agent:agt_1:all:manage"], true],
    [["agent:agt_2:agent:manage"], false],
    [["agent:read", "org:billing:manage"], false],
  ])("%j → %s", (permissions, allowed) => expect(canManageAgent(permissions, "agt_1")).toBe(allowed));
});

describe("avatar files", () => {
  it.each([
    [{ type: "image/png", size: 5_242_880 }, null],
    [{ type: "image/webp", size: 1 }, null],
    [{ type: "image/png", size: 5_242_881 }, "Image must be 5 MB or smaller."],
    [{ type: "image/gif", size: 10 }, "Please choose a PNG, JPEG, or WebP image."],
    [{ type: "image/svg+xml", size: 99_000_000 }, "Please choose a PNG, JPEG, or WebP image."],
  ])("%j → %j", (file, error) => expect(avatarFileError(file)).toBe(error));
});

describe("integration rows", () => {
  const install = (integrationId: string, desiredStatus: string, actualStatus: string) =>
    ({ integrationId, desiredStatus, actualStatus }) as IntegrationInstall;
  const list = [
    install("sync", "active", "active"),
    install("memory", "active", "installing"),
    install("old", "removed", "removing"),
    install("gone", "removed", "removed"),
  ];

  it("counts what is or stays installed, and the included ones until the list arrives", () => {
    expect(countInstalledIntegrations(list, ["x"])).toBe(3);
    expect(countInstalledIntegrations(undefined, ["zelm", "sync"])).toBe(2);
    expect(countInstalledIntegrations(undefined, undefined)).toBe(0);
  });

  it("an integration is active only when wanted and running", () => {
    expect(isIntegrationActive(list, "sync")).toBe(true);
    expect(isIntegrationActive(list, "memory")).toBe(false);
    expect(isIntegrationActive(undefined, "sync")).toBe(false);
  });
});

describe("rename", () => {
  it.each([
    ["  Atlas  ", "Atlas", null],
    ["   ", "Atlas", null],
    [" Atlas 2 ", "Atlas", "Atlas 2"],
  ])("%j from %j → %j", (draft, current, target) => expect(renameTarget(draft, current)).toBe(target));
});
