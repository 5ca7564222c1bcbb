// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { AuthSessionSummary } from "../../auth";
import { accountDisplayName, accountInitial, removalSteps, toAccountSessions } from "./accountSessions";

const summary = (id: string, data: Partial<AuthSessionSummary["publicUserData"]>, status = "active"): AuthSessionSummary => ({
  id,
  status,
  publicUserData: { userId: "u_" + id, firstName: null, lastName: null, imageUrl: "", identifier: "", ...data },
});

describe("account sessions", () => {
  it("lists active sessions in order with names, emails and the active flag", () => {
    const sessions = toAccountSessions(
      [
        summary("s1", { firstName: "Ada", lastName: "Lovelace", identifier: "ada@x.test" }),
        summary("s2", { lastName: "Hopper", identifier: "grace@x.test" }, "ended"),
        summary("s3", { identifier: "bob@x.test", userId: null }),
        summary("s4", {}),
      ],
      "s3",
    );
    expect(sessions.map((s) => [s.sessionId, s.userId, s.fullName, s.email, s.isActive])).toEqual([
      ["s1", "u_s1", "Ada Lovelace", "ada@x.test", false],
      ["s3", "", null, "bob@x.test", true],
      ["s4", "u_s4", null, null, false],
    ]);
    expect(sessions.map((s) => [accountDisplayName(s), accountInitial(s)])).toEqual([
      ["Ada Lovelace", "A"],
      ["bob@x.test", "B"],
      ["Account", "?"],
    ]);
  });

  it.each([
    ["the only account signs out completely", ["a"], "a", "a", [{ kind: "signOutAll" }]],
    ["another account leaves the active one", ["a", "b"], "b", "a", [{ kind: "signOutSession", sessionId: "a" }]],
    [
      "the active account first hands over to the first remaining one",
      ["a", "b", "c"],
      "b",
      "b",
      [
        { kind: "activate", sessionId: "a" },
        { kind: "signOutSession", sessionId: "b" },
      ],
    ],
  ])("removing %s", (_name, ids, active, removed, steps) => {
    expect(removalSteps(ids, active, removed)).toEqual(steps);
  });
});
