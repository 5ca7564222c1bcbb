import { useEffect, useRef } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useNavigate } from "react-router";
import { useAuthSession } from "../authSession";
import { cacheOwner } from "./cacheOwner";
import { clearPersistedQueryCache } from "./persistence";

interface Identity {
  userId: string | null;
  orgId: string | null;
}

/**
 * Throws away every cached answer and chat connection when the signed-in user
 * or the active organisation changes, so nothing of one identity answers for
 * another. The first identity after mounting is only remembered: the cache
 * restored at start-up was already checked against the signed-in user.
 * `onIdentityChange` drops what lives outside the query cache (chat connections).
 */
export function IdentityChangeWatcher({ onIdentityChange }: { onIdentityChange?: () => void }): null {
  const { isLoaded, userId, orgId } = useAuthSession();
  const queryClient = useQueryClient();
  const navigate = useNavigate();
  const remembered = useRef<Identity | null>(null);

  useEffect(() => {
    if (!isLoaded) return;
    // Before the cache is cleared, so the copy written next carries the new owner.
    cacheOwner.set(userId);
    const previous = remembered.current;
    remembered.current = { userId, orgId };
    if (!previous || (previous.userId === userId && previous.orgId === orgId)) return;

    queryClient.clear();
    clearPersistedQueryCache();
    onIdentityChange?.();
    // Signing out needs no navigation: the route guard takes the page to sign-in.
    if (userId !== null) navigate("/", { replace: true });
  }, [isLoaded, userId, orgId, queryClient, navigate, onIdentityChange]);

  return null;
}
