// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  disconnectConfirmation,
  filterConnections,
  groupBySource,
  NO_FILTERS,
  toConnectionRecords,
  type ConnectionRecord,
} from "./connection";

const record = (fields: Partial<ConnectionRecord> & { connectionId: string }): ConnectionRecord => ({
  provider: "github",
  status: "active",
  scope: "",
  providerMetadata: {},
  ...fields,
});

describe("incoming connection records", () => {
  it("drops records nothing could act on and blanks fields of the wrong type", () => {
    const list = toConnectionRecords([
      null,
      "con_x",
      { provider: "github" },
      { connectionId: "c1", provider: "github", displayName: 42, userLabel: "", providerMetadata: [1], inheritedFrom: "" },
    ]);
    expect(list).toEqual([
      { connectionId: "c1", provider: "github", status: "", scope: "", inheritedFrom: "", inheritedFromDisplayPath: undefined,
        userLabel: undefined, displayName: undefined, accountIdentifier: undefined, connectedAt: undefined, providerMetadata: {} },
    ]);
    expect(toConnectionRecords({ connections: [] })).toEqual([]);
  });
});

describe("filtering", () => {
  const list = [
    record({ connectionId: "own-gh", accountIdentifier: "zelmlabs", displayName: "GitHub" }),
    record({ connectionId: "own-mob", provider: "mobile", status: "expired", userLabel: "Support line" }),
    record({ connectionId: "root-gh", inheritedFrom: "", accountIdentifier: "ops" }),
  ];
  it.each([
    [{}, ["own-gh", "own-mob", "root-gh"]],
    [{ provider: "github" }, ["own-gh", "root-gh"]],
    [{ status: "expired" }, ["own-mob"]],
    // Inherited from the tenant root has the empty source, which is still inherited.
    [{ origin: "own" as const }, ["own-gh", "own-mob"]],
    [{ origin: "inherited" as const }, ["root-gh"]],
    [{ search: "  SUPPORT " }, ["own-mob"]],
    [{ search: "labs github" }, ["own-gh"]],
    [{ search: "   " }, ["own-gh", "own-mob", "root-gh"]],
    [{ provider: "github", origin: "own" as const, search: "nothing" }, []],
  ])("%j keeps %j", (filters, expected) => {
    expect(filterConnections(list, { ...NO_FILTERS, ...filters }).map((c) => c.connectionId)).toEqual(expected);
  });
});

describe("sections", () => {
  it("puts own connections first and inherited ones by source in order of first appearance", () => {
    const grouped = groupBySource([
      record({ connectionId: "a", inheritedFrom: "agent:abc" }),
      record({ connectionId: "b" }),
      record({ connectionId: "c", inheritedFrom: "" }),
      record({ connectionId: "d", inheritedFrom: "agent:abc" }),
    ]);
    expect(grouped.own.map((c) => c.connectionId)).toEqual(["b"]);
    expect(grouped.inherited.map((s) => [s.source, s.connections.map((c) => c.connectionId)])).toEqual([
      ["agent:abc", ["a", "d"]],
      ["", ["c"]],
    ]);
  });
});

describe("disconnect confirmation", () => {
  it.each([
    [record({ connectionId: "m", provider: "mobile", userLabel: "Support line", providerMetadata: { totalMonthlyPrice: 4.5 } }),
      "Disconnect Support line? This cancels the associated subscription (Mobile number — $4.50/month) and cannot be undone."],
    [record({ connectionId: "g", displayName: "GitHub", accountIdentifier: "zelmlabs" }),
      "Disconnect GitHub? OAuth tokens will be revoked immediately."],
    [record({ connectionId: "g", accountIdentifier: "zelmlabs" }), "Disconnect zelmlabs? OAuth tokens will be revoked immediately."],
  ])("%#", (connection, expected) => {
    expect(disconnectConfirmation(connection)).toBe(expected);
  });
});
