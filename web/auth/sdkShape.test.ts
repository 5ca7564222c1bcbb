// @vitest-environment node
import { expect, it } from "vitest";
import * as memory from "./memory/sdk";
import type { AuthSdk } from "./types";

// The type check holds the real binding and the stand-in to one shape.
const standIn: AuthSdk = memory;
type RealSdk = typeof import("./sdk");
const realMatches: (real: RealSdk) => AuthSdk = (real) => real;

it("the stand-in exports every binding of the auth module", () => {
  expect(Object.keys(standIn)).toEqual(expect.arrayContaining(["AuthSdkProvider", "useAuth", "useOrganizationList", "SignIn"]));
  expect(realMatches).toBeTypeOf("function");
});
