import { createContext, useContext, useMemo, useRef, type Context, type ReactNode } from "react";
import { useAuthSession } from "./authSession";
import { API_URL } from "../config";
import { createApiGroups, type ApiGroups } from "./ApiGroups";
import { ApiClient } from "./client";
import { redirectToSignIn } from "./signInRedirect";

const CONTEXT_SYMBOL = Symbol.for("zelm-desktop-api-context");

/**
 * Kept on the global object so that every copy of this module loaded into one
 * page (separately bundled chunks, a second copy of the package) shares one
 * context and a provider of one copy answers hooks of another.
 */
export const ApiContext: Context<ApiGroups | undefined> = sharedContext();

function sharedContext(): Context<ApiGroups | undefined> {
  const holder = globalThis as typeof globalThis & { [CONTEXT_SYMBOL]?: Context<ApiGroups | undefined> };
  holder[CONTEXT_SYMBOL] ??= createContext<ApiGroups | undefined>(undefined);
  return holder[CONTEXT_SYMBOL];
}

export interface CreateApiOptions {
  apiBaseUrl: string;
  onAuthFailure?: () => void;
}

/**
 * One set of endpoint groups for the life of the caller. The token getter is
 * read through a reference refreshed on every render, so the client always
 * asks the current session without being rebuilt.
 */
export function useCreateApi({ apiBaseUrl, onAuthFailure }: CreateApiOptions): ApiGroups {
  const { getToken } = useAuthSession();
  const getTokenRef = useRef(getToken);
  getTokenRef.current = getToken;

  return useMemo(
    () =>
      createApiGroups(
        new ApiClient({
          apiBaseUrl,
          getToken: () => getTokenRef.current(),
          onAuthFailure: onAuthFailure ?? redirectToSignIn,
        }),
      ),
    [apiBaseUrl, onAuthFailure],
  );
}

export function ZelmApiProvider({ children }: { children?: ReactNode }) {
  const api = useCreateApi({ apiBaseUrl: API_URL });
  return <ApiContext.Provider value={api}>{children}</ApiContext.Provider>;
}

export function useApi(): ApiGroups {
  const api = useContext(ApiContext);
  if (!api) throw new Error("useApi must be used within <ZelmApiProvider>");
  return api;
}

export const useAgentsApi = () => useApi().agents;
export const useAuthApi = () => useApi().auth;
export const useChatApi = () => useApi().chat;
export const useTeamsApi = () => useApi().teams;
export const useProjectsApi = () => useApi().projects;
export const usePromotionsApi = () => useApi().promotions;
