// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { SecretSummary } from "../../api/groups";
import { matchingSecrets, platformFilter, withFilterInput } from "./secretFilter";

const secret = (secretName: string): SecretSummary => ({ secretId: secretName, secretName, category: "other", fieldKeys: [], tags: [] });
const all = [secret("GitHub-prod"), secret("analytics-db")];

describe("the secret list filter", () => {
  it.each([
    ["", ["GitHub-prod", "analytics-db"]],
    ["  HUB ", ["GitHub-prod"]],
    ["nothing", []],
  ])("name search %j shows %j", (text, names) => {
    expect(matchingSecrets(all, text).map((s) => s.secretName)).toEqual(names);
  });

  it("drops an emptied input and keeps the name search away from the platform", () => {
    const filter = withFilterInput(withFilterInput({ tag: "prod" }, "category", "login"), "tag", "");
    expect(filter).toEqual({ category: "login" });
    expect(platformFilter({ ...filter, nameSearch: "git" })).toEqual({ category: "login" });
  });
});
