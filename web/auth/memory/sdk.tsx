// Test builds use this module in place of `../sdk.tsx`: the same exports over
// the in-memory auth service, so no test ever reaches the hosted one.
import { useCallback, useMemo, useState, useSyncExternalStore, type FormEvent } from "react";
import type {
  AuthActions,
  AuthSdkProviderProps,
  AuthState,
  AuthUser,
  HostAuthClient,
  OrganizationListState,
  OrganizationState,
  SessionListState,
  SetActiveParams,
} from "../types";
import { readMemberships, readOrganization } from "../records";
import { AuthStandIn, DEFAULT_SEED, type AuthSeed } from "./store";
import { ErrorMessage, errorText } from "../../ui";

declare global {
  interface Window {
    /** Set by a browser test before the page's scripts run. */
    __ZELM_AUTH_SEED__?: AuthSeed;
  }
}

let standIn: AuthStandIn | null = null;

export function authStandIn(): AuthStandIn {
  if (!standIn) {
    const seed = (typeof window !== "undefined" && window.__ZELM_AUTH_SEED__) || DEFAULT_SEED;
    standIn = new AuthStandIn(seed, typeof localStorage === "undefined" ? null : localStorage);
  }
  return standIn;
}

/** Starts over from the seed (unit tests). */
export function resetAuthStandIn(): void {
  standIn = null;
}

function useStandInState() {
  const store = authStandIn();
  useSyncExternalStore(store.subscribe, store.getSnapshot);
  return store;
}

export function AuthSdkProvider({ children }: AuthSdkProviderProps) {
  return <>{children}</>;
}

export async function loadHostAuthClient(signal: AbortSignal): Promise<HostAuthClient> {
  const { initStandInClient } = await import("./hostClient");
  return initStandInClient(authStandIn(), signal);
}

export function useAuth(): AuthState {
  const store = useStandInState();
  const session = store.activeSession();
  const getToken = useCallback((options?: { template?: string }) => store.getToken(options), [store]);
  const signOut = useCallback((options?: { sessionId?: string }) => store.signOut(options), [store]);
  return {
    isLoaded: true,
    isSignedIn: session !== null,
    userId: session?.userId ?? null,
    sessionId: session?.id ?? null,
    orgId: session?.activeOrgId ?? null,
    getToken,
    signOut,
  };
}

export function useUser(): { isLoaded: boolean; user: AuthUser | null } {
  const store = useStandInState();
  const userId = store.activeSession()?.userId ?? null;
  const profiles = store.getSnapshot().profiles;
  const user = useMemo(() => (userId ? store.user(userId) : null), [store, userId, profiles]);
  return { isLoaded: true, user };
}

export function useAuthActions(): AuthActions {
  const store = authStandIn();
  return useMemo(
    () => ({
      setActive: (params: SetActiveParams) => store.setActive(params),
      signOut: (options?: { sessionId?: string }) => store.signOut(options),
    }),
    [store],
  );
}

export function useSessionList(): SessionListState {
  const store = useStandInState();
  const state = store.getSnapshot();
  const sessions = useMemo(() => store.sessionSummaries(), [store, state]);
  return { isLoaded: true, sessions, setActive: (params) => store.setActive(params) };
}

export function useOrganization(): OrganizationState {
  const store = useStandInState();
  const orgId = store.activeSession()?.activeOrgId ?? null;
  const organization = useMemo(() => readOrganization(store.organization(orgId)), [store, orgId]);
  return { isLoaded: true, organization };
}

export function useOrganizationList(): OrganizationListState {
  const store = useStandInState();
  const [pages, setPages] = useState(1);
  const userId = store.activeSession()?.userId ?? null;
  const all = useMemo(() => (userId ? readMemberships(store.memberships(userId)) : []), [store, userId]);
  const pageSize = store.seed.membershipPageSize ?? 10;
  const data = useMemo(() => all.slice(0, pages * pageSize), [all, pages, pageSize]);
  return {
    isLoaded: true,
    userMemberships: {
      data,
      isLoading: false,
      hasNextPage: data.length < all.length,
      fetchNext: () => setPages((p) => p + 1),
    },
    setActive: (params) => store.setActive(params),
  };
}

/** This build signs in against accounts kept in memory; name them, since nobody could guess them. */
function DemoAccounts() {
  const users = authStandIn().seed.users;
  if (users.length === 0) return null;
  return (
    <section aria-label="Demo accounts" className="border-t border-border pt-3 text-xs text-text-secondary">
      <p>Demo accounts on this machine:</p>
      <ul className="mt-1 flex flex-col gap-0.5">
        {users.map((user) => (
          <li key={user.id}>
            <span className="font-medium text-text-primary">{user.email}</span>, password <code>{user.password}</code>
          </li>
        ))}
      </ul>
    </section>
  );
}

export function SignIn(_props: { routing?: "hash" | "path"; signUpUrl?: string }) {
  const [error, setError] = useState<string | null>(null);
  const onSubmit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const form = new FormData(event.currentTarget);
    try {
      authStandIn().signIn(String(form.get("email") ?? ""), String(form.get("password") ?? ""));
      setError(null);
    } catch (e) {
      setError(errorText(e, "Sign-in failed."));
    }
  };
  return (
    <form onSubmit={onSubmit} aria-label="Sign in" className="glass-card flex w-80 flex-col gap-3 p-6">
      <label className="flex flex-col gap-1 text-sm text-text-secondary">
        Email address
        <input name="email" type="email" autoComplete="username" className="rounded-lg border border-border bg-transparent px-3 py-2 text-text-primary" />
      </label>
      <label className="flex flex-col gap-1 text-sm text-text-secondary">
        Password
        <input name="password" type="password" autoComplete="current-password" className="rounded-lg border border-border bg-transparent px-3 py-2 text-text-primary" />
      </label>
      {error && (
        <ErrorMessage className="text-xs">
          {error}
        </ErrorMessage>
      )}
      <button type="submit" className="rounded-lg bg-accent px-4 py-2 text-sm font-medium text-white">
        Continue
      </button>
      <DemoAccounts />
    </form>
  );
}

/** The stand-in's profile form: the signed-in user's name and e-mail address. */
export function UserProfile(_props: { routing?: "hash" | "path" }) {
  const store = useStandInState();
  const { user } = useUser();
  const [saved, setSaved] = useState(false);
  const [error, setError] = useState<string | null>(null);
  if (!user) return null;
  const onSubmit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const form = new FormData(event.currentTarget);
    setSaved(false);
    store.updateName(user.id, String(form.get("firstName") ?? ""), String(form.get("lastName") ?? "")).then(
      () => {
        setError(null);
        setSaved(true);
      },
      (e: unknown) => setError(errorText(e, "Saving failed.")),
    );
  };
  return (
    <form onSubmit={onSubmit} aria-label="Profile details" className="glass-card flex flex-col gap-3 p-6">
      <p className="text-sm text-text-secondary">
        Email address: <span className="font-medium text-text-primary">{user.primaryEmailAddress ?? "none"}</span>
      </p>
      <label className="flex flex-col gap-1 text-sm text-text-secondary">
        First name
        <input name="firstName" defaultValue={user.firstName ?? ""} className="rounded-lg border border-border bg-transparent px-3 py-2 text-text-primary" />
      </label>
      <label className="flex flex-col gap-1 text-sm text-text-secondary">
        Last name
        <input name="lastName" defaultValue={user.lastName ?? ""} className="rounded-lg border border-border bg-transparent px-3 py-2 text-text-primary" />
      </label>
      {error && (
        <ErrorMessage className="text-xs">
          {error}
        </ErrorMessage>
      )}
      {saved && (
        <p role="status" className="text-xs text-text-secondary">
          Profile saved
        </p>
      )}
      <button type="submit" className="self-start rounded-lg bg-accent px-4 py-2 text-sm font-medium text-white">
        Save
      </button>
    </form>
  );
}
