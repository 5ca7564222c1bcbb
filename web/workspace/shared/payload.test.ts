// @vitest-environment node
import { describe, expect, it } from "vitest";
import { nameAndDescription } from "./payload";

describe("nameAndDescription", () => {
  it.each([
    ["  Design ", " Product design ", { name: "Design", description: "Product design" }],
    ["Design", "", { name: "Design" }],
    ["Design", "   ", { name: "Design" }],
  ])("%j, %j", (name, description, body) => expect(nameAndDescription(name, description)).toStrictEqual(body));
});
