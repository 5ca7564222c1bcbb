// Signed-in accounts as the account list shows them, and the rule of which
// session stays active when one is removed.
import type { AuthSessionSummary } from "../../auth";

export interface AccountSession {
  sessionId: string;
  userId: string;
  firstName: string | null;
  lastName: string | null;
  fullName: string | null;
  email: string | null;
  imageUrl: string;
  isActive: boolean;
}

export function toAccountSessions(sessions: AuthSessionSummary[], activeSessionId: string | null): AccountSession[] {
  return sessions
    .filter((s) => s.status === "active")
    .map((s) => {
      const { userId, firstName, lastName, imageUrl, identifier } = s.publicUserData;
      const fullName = [firstName, lastName].filter(Boolean).join(" ");
      return {
        sessionId: s.id,
        userId: userId ?? "",
        firstName,
        lastName,
        fullName: fullName === "" ? null : fullName,
        email: identifier === "" ? null : identifier,
        imageUrl,
        isActive: s.id === activeSessionId,
      };
    });
}

export function accountDisplayName(account: Pick<AccountSession, "fullName" | "email">): string {
  return account.fullName || account.email || "Account";
}

export function accountInitial(account: Pick<AccountSession, "fullName" | "email">): string {
  return (account.fullName?.[0] ?? account.email?.[0] ?? "?").toUpperCase();
}

export type RemovalStep = { kind: "activate"; sessionId: string } | { kind: "signOutSession"; sessionId: string } | { kind: "signOutAll" };

/**
 * Removing the active account first hands the app to the next one, so the
 * user is never left without a session while others remain; removing the
 * last one signs out completely.
 */
export function removalSteps(sessionIds: string[], activeSessionId: string | null, removed: string): RemovalStep[] {
  const remaining = sessionIds.filter((id) => id !== removed);
  if (remaining.length === 0) return [{ kind: "signOutAll" }];
  const steps: RemovalStep[] = [];
  if (removed === activeSessionId) steps.push({ kind: "activate", sessionId: remaining[0] });
  steps.push({ kind: "signOutSession", sessionId: removed });
  return steps;
}
