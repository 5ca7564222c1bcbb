import { useCallback, useRef } from "react";

import { useAuth } from "../app/auth";
import type { GetToken } from "./types";

/**
 * A token getter whose identity never changes and that always asks the
 * current auth session, so transports created with it keep working after an
 * account switch.
 */
export function useSessionTokenGetter(): GetToken {
  const { getToken } = useAuth();
  const latest = useRef(getToken);
  latest.current = getToken;
  return useCallback<GetToken>((options) => latest.current(options), []);
}
