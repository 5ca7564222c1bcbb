// @vitest-environment node
import { describe, expect, it } from "vitest";
import { activeOrgOption, orgOptions } from "./orgOptions";

const membership = (id: string, name: string, role: string, imageUrl = "") => ({
  organization: { id, name, hasImage: imageUrl !== "", imageUrl },
  role,
});

describe("organisation options", () => {
  const memberships = [membership("o1", "Acme", "org:admin", "https://img/acme.png"), membership("o2", "Initech", "org:member")];

  it("puts the personal workspace first, then each membership in order", () => {
    expect(orgOptions(memberships, "o2")).toEqual([
      { key: "__personal__", personal: true, name: "Personal", rightLabel: "Just you", active: false, target: null },
      { key: "o1", personal: false, name: "Acme", imageUrl: "https://img/acme.png", rightLabel: "org:admin", active: false, target: "o1" },
      { key: "o2", personal: false, name: "Initech", imageUrl: undefined, rightLabel: "org:member", active: true, target: "o2" },
    ]);
  });

  it.each([
    [null, "Personal"],
    ["o1", "Acme"],
    ["o_gone", "No organisation"],
  ])("with %s active the closed switcher shows %s", (active, name) => {
    expect(activeOrgOption(orgOptions(memberships, active), active).name).toBe(name);
  });
});
