import { useCallback, useLayoutEffect, useRef } from "react";
import { useAuth } from "./sdk";
import type { GetToken, GetTokenOptions } from "./types";

/**
 * A token getter with one identity for the component's life that always asks
 * the current session, so long-lived holders (chat transports, voice calls,
 * console windows) follow an account switch without being rebuilt.
 */
export function useStableGetToken(): GetToken {
  const { getToken } = useAuth();
  const latest = useRef(getToken);
  useLayoutEffect(() => {
    latest.current = getToken;
  });
  return useCallback((options?: GetTokenOptions) => latest.current(options), []);
}
