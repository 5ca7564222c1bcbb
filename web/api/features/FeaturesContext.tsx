import { createContext, useContext, useMemo, type ReactNode } from "react";
import type { ApiGroups } from "../ApiGroups";
import { useAuthSession } from "../authSession";
import { useApi } from "../context";

export interface FeaturesContextValue {
  api: ApiGroups;
  /** Null in the personal workspace. */
  orgId: string | null;
  /** The signed-in user; left out where no one is signed in. */
  userId?: string | null;
}

export const FeaturesContext = createContext<FeaturesContextValue | undefined>(undefined);

export function ZelmFeaturesProvider({
  api,
  orgId,
  userId,
  children,
}: {
  api: ApiGroups;
  orgId: string | null;
  userId?: string | null;
  children?: ReactNode;
}) {
  const value = useMemo(() => ({ api, orgId, userId }), [api, orgId, userId]);
  return <FeaturesContext.Provider value={value}>{children}</FeaturesContext.Provider>;
}

export function useFeaturesContext(): FeaturesContextValue {
  const value = useContext(FeaturesContext);
  if (!value) throw new Error("useFeaturesApi/useActiveOrgId must be used within <ZelmFeaturesProvider>");
  return value;
}

export const useFeaturesApi = (): ApiGroups => useFeaturesContext().api;

export const useActiveOrgId = (): string | null => useFeaturesContext().orgId;

/** Fills the features context from the API context, the signed-in user and the active organisation. */
export function FeaturesProviderBinding({ children }: { children?: ReactNode }) {
  const api = useApi();
  const { orgId, userId } = useAuthSession();
  return (
    <ZelmFeaturesProvider api={api} orgId={orgId} userId={userId}>
      {children}
    </ZelmFeaturesProvider>
  );
}
