import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { ZelmApiProvider } from "../context";
import { authSession, signedIn } from "../testing/authSessionDouble";
import type { ApiGroups } from "../ApiGroups";
import { FeaturesProviderBinding, useActiveOrgId, useFeaturesApi, useFeaturesContext, ZelmFeaturesProvider } from "./FeaturesContext";
import { useApi } from "../context";

vi.mock("../authSession", () => ({ useAuthSession: () => authSession.current }));

const bound = ({ children }: { children: ReactNode }) => (
  <ZelmApiProvider>
    <FeaturesProviderBinding>{children}</FeaturesProviderBinding>
  </ZelmApiProvider>
);

describe("features context", () => {
  beforeEach(() => authSession.reset());

  it.each([
    ["useFeaturesApi", useFeaturesApi],
    ["useActiveOrgId", useActiveOrgId],
    ["useFeaturesContext", useFeaturesContext],
  ])("%s outside a provider names the missing provider", (_name, hook) => {
    expect(() => renderHook(() => hook())).toThrow(
      "useFeaturesApi/useActiveOrgId must be used within <ZelmFeaturesProvider>",
    );
  });

  it("binds the API of the nearest provider and the active organisation, null when personal", () => {
    authSession.current = signedIn("user_a", null);
    const { result, rerender } = renderHook(
      () => ({ api: useApi(), features: useFeaturesApi(), orgId: useActiveOrgId() }),
      { wrapper: bound },
    );
    expect(result.current.features).toBe(result.current.api);
    expect(result.current.orgId).toBeNull();

    authSession.current = signedIn("user_a", "org_9");
    rerender();
    expect(result.current.orgId).toBe("org_9");
  });

  it("keeps the context value while api and organisation stay the same", () => {
    const api = {} as ApiGroups;
    const { result, rerender } = renderHook(() => useFeaturesContext(), {
      wrapper: ({ children }) => (
        <ZelmFeaturesProvider api={api} orgId="o1">
          {children}
        </ZelmFeaturesProvider>
      ),
    });
    const first = result.current;
    rerender();
    expect(result.current).toBe(first);
    expect(first).toEqual({ api, orgId: "o1" });
  });
});
