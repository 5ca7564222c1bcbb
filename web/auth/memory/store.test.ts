import { beforeEach, describe, expect, it } from "vitest";
import { AuthStandIn, DEFAULT_SEED, STANDIN_STORAGE_KEY } from "./store";

let store: AuthStandIn;
beforeEach(() => {
  localStorage.clear();
  store = new AuthStandIn({ ...DEFAULT_SEED, membershipPageSize: 1 }, localStorage);
});

const claims = (token: string | null) => JSON.parse(atob(token!.split(".")[1].replace(/-/g, "+").replace(/_/g, "/")));

describe("in-memory auth service", () => {
  it("signs in seeded users only", () => {
    expect(() => store.signIn("ada@example.test", "wrong")).toThrow("Invalid email or password");
    expect(() => store.signIn("nobody@example.test", "password")).toThrow("Invalid email or password");
    expect(store.signIn(" ADA@example.test", "password").userId).toBe("user_ada");
  });

  it("keeps several sessions, switches between them and survives a reload", async () => {
    const ada = store.signIn("ada@example.test", "password");
    const grace = store.signIn("grace@example.test", "password");
    expect(store.activeSession()?.id).toBe(grace.id);
    await store.setActive({ session: ada.id });
    const reloaded = new AuthStandIn(DEFAULT_SEED, localStorage);
    expect(reloaded.activeSession()?.userId).toBe("user_ada");
    expect(reloaded.sessionSummaries().map((s) => s.publicUserData.identifier)).toEqual([
      "ada@example.test",
      "grace@example.test",
    ]);
    expect(localStorage.getItem(STANDIN_STORAGE_KEY)).not.toBeNull();
  });

  it("issues tokens that name user, session and organisation", async () => {
    expect(await store.getToken()).toBeNull();
    const ada = store.signIn("ada@example.test", "password");
    expect(claims(await store.getToken())).toMatchObject({ sub: "user_ada", sid: ada.id });
    await store.setActive({ organization: "org_acme" });
    expect(claims(await store.getToken()).org_id).toBe("org_acme");
  });

  it("refuses an organisation the user is not a member of", async () => {
    store.signIn("grace@example.test", "password");
    await expect(store.setActive({ organization: "org_initech" })).rejects.toThrow("Not a member");
  });

  it("signs out of one session or all", async () => {
    const ada = store.signIn("ada@example.test", "password");
    store.signIn("grace@example.test", "password");
    await store.signOut({ sessionId: ada.id });
    expect(store.sessionSummaries()).toHaveLength(1);
    await store.signOut();
    expect(store.activeSession()).toBeNull();
    expect(store.sessionSummaries()).toEqual([]);
  });

  it("lists memberships in seed order", () => {
    expect(store.memberships("user_ada").map((m) => [m.organization.name, m.role])).toEqual([
      ["Acme", "org:admin"],
      ["Initech", "org:member"],
    ]);
  });
});
