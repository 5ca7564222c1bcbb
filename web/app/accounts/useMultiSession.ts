import { useCallback, useMemo } from "react";
import { useAuth, useAuthActions, useSessionList } from "../../auth";
import { removalSteps, toAccountSessions, type AccountSession } from "./accountSessions";

export interface MultiSession {
  sessions: AccountSession[];
  activeSessionId: string | null;
  isLoaded: boolean;
  switchAccount: (sessionId: string) => Promise<void>;
  removeAccount: (sessionId: string) => Promise<void>;
  addAccount: () => void;
}

/** The signed-in accounts of this client and the operations of the account menu. */
export function useMultiSession({ onAddAccount }: { onAddAccount?: () => void } = {}): MultiSession {
  const { sessionId } = useAuth();
  const { isLoaded, sessions: all, setActive } = useSessionList();
  const { signOut } = useAuthActions();

  const sessions = useMemo(() => (isLoaded ? toAccountSessions(all, sessionId) : []), [isLoaded, all, sessionId]);

  const switchAccount = useCallback(
    async (id: string) => {
      if (!setActive || id === sessionId) return;
      try {
        await setActive({ session: id });
      } catch (error) {
        console.error("[useMultiSession] Failed to switch account:", error);
      }
    },
    [setActive, sessionId],
  );

  const removeAccount = useCallback(
    async (id: string) => {
      try {
        const ids = sessions.map((s) => s.sessionId);
        for (const step of removalSteps(ids, sessionId, id)) {
          if (step.kind === "activate") await setActive?.({ session: step.sessionId });
          else if (step.kind === "signOutSession") await signOut({ sessionId: step.sessionId });
          else await signOut();
        }
      } catch (error) {
        console.error("[useMultiSession] Failed to remove account:", error);
      }
    },
    [sessions, sessionId, setActive, signOut],
  );

  const addAccount = useCallback(() => onAddAccount?.(), [onAddAccount]);

  return { sessions, activeSessionId: sessionId, isLoaded, switchAccount, removeAccount, addAccount };
}
