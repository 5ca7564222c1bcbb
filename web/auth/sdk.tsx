// The binding to the hosted auth service's React SDK. Nothing else in the web
// UI imports the SDK; test builds replace this file with `memory/sdk.tsx`.
import {
  ClerkProvider,
  SignIn as ClerkSignIn,
  useAuth as useClerkAuth,
  useClerk,
  useOrganization as useClerkOrganization,
  useOrganizationList as useClerkOrganizationList,
  useSessionList as useClerkSessionList,
  useUser as useClerkUser,
  UserProfile as ClerkUserProfile,
} from "@clerk/clerk-react";
import { dark } from "@clerk/themes";
import { useCallback, useMemo } from "react";
import { authAppearance } from "./appearance";
import { readMemberships, readOrganization } from "./records";
import { asAuthLoadFailure } from "./unreachable";
import type {
  AuthActions,
  AuthMembership,
  AuthSdkProviderProps,
  AuthSessionSummary,
  AuthState,
  AuthUser,
  HostAuthClient,
  OrganizationListState,
  OrganizationState,
  SessionListState,
  SetActiveParams,
} from "./types";

type ClerkProviderProps = React.ComponentProps<typeof ClerkProvider>;

export function AuthSdkProvider({ client, publishableKey, theme, children }: AuthSdkProviderProps) {
  const appearance = useMemo(() => authAppearance(theme, dark), [theme]);
  return (
    <ClerkProvider
      publishableKey={publishableKey}
      Clerk={client as ClerkProviderProps["Clerk"]}
      appearance={appearance as ClerkProviderProps["appearance"]}
    >
      {children}
    </ClerkProvider>
  );
}

/** Inside the host: the SDK's browser client, loaded over the auth-session plugin. */
export async function loadHostAuthClient(signal: AbortSignal): Promise<HostAuthClient> {
  const { initClerk } = await import("./clerkHost");
  try {
    const client = await initClerk(signal);
    return { client, publishableKey: client.publishableKey };
  } catch (error) {
    throw asAuthLoadFailure(error);
  }
}

export function useAuth(): AuthState {
  const auth = useClerkAuth();
  return {
    isLoaded: auth.isLoaded,
    isSignedIn: auth.isSignedIn,
    userId: auth.userId ?? null,
    sessionId: auth.sessionId ?? null,
    orgId: auth.orgId ?? null,
    getToken: auth.getToken,
    signOut: auth.signOut as AuthState["signOut"],
  };
}

export function useUser(): { isLoaded: boolean; user: AuthUser | null } {
  const { isLoaded, user } = useClerkUser();
  const mapped = useMemo<AuthUser | null>(
    () =>
      user
        ? {
            id: user.id,
            firstName: user.firstName,
            lastName: user.lastName,
            fullName: user.fullName,
            imageUrl: user.imageUrl,
            primaryEmailAddress: user.primaryEmailAddress?.emailAddress ?? null,
          }
        : null,
    [user],
  );
  return { isLoaded, user: mapped };
}

function toSetActive(setActive: ((p: never) => Promise<void>) | undefined) {
  return setActive as ((params: SetActiveParams) => Promise<void>) | undefined;
}

export function useAuthActions(): AuthActions {
  const clerk = useClerk();
  const setActive = useCallback((params: SetActiveParams) => clerk.setActive(params), [clerk]);
  const signOut = useCallback(
    (options?: { sessionId?: string }) => (options?.sessionId ? clerk.signOut({ sessionId: options.sessionId }) : clerk.signOut()),
    [clerk],
  );
  return { setActive, signOut };
}

export function useSessionList(): SessionListState {
  const { isLoaded, sessions, setActive } = useClerkSessionList();
  const mapped = useMemo<AuthSessionSummary[]>(
    () =>
      (sessions ?? []).map((s) => ({
        id: s.id,
        status: s.status,
        publicUserData: {
          userId: s.publicUserData?.userId ?? null,
          firstName: s.publicUserData?.firstName ?? null,
          lastName: s.publicUserData?.lastName ?? null,
          imageUrl: s.publicUserData?.imageUrl ?? "",
          identifier: s.publicUserData?.identifier ?? "",
        },
      })),
    [sessions],
  );
  return { isLoaded, sessions: mapped, setActive: toSetActive(setActive) };
}

export function useOrganization(): OrganizationState {
  const { isLoaded, organization } = useClerkOrganization();
  const mapped = useMemo(() => (organization ? readOrganization(organization) : null), [organization]);
  return { isLoaded, organization: mapped };
}

export function useOrganizationList(): OrganizationListState {
  const { isLoaded, userMemberships, setActive } = useClerkOrganizationList({ userMemberships: { infinite: true } });
  const data = useMemo<AuthMembership[]>(() => readMemberships(userMemberships?.data ?? []), [userMemberships?.data]);
  return {
    isLoaded,
    userMemberships: {
      data,
      isLoading: userMemberships?.isLoading ?? !isLoaded,
      hasNextPage: userMemberships?.hasNextPage ?? false,
      fetchNext: () => userMemberships?.fetchNext?.(),
    },
    setActive: toSetActive(setActive),
  };
}

export function SignIn({ routing = "hash", signUpUrl }: { routing?: "hash" | "path"; signUpUrl?: string }) {
  return routing === "hash" ? <ClerkSignIn routing="hash" signUpUrl={signUpUrl} /> : <ClerkSignIn signUpUrl={signUpUrl} />;
}

export function UserProfile({ routing = "hash" }: { routing?: "hash" | "path" }) {
  return routing === "hash" ? <ClerkUserProfile routing="hash" /> : <ClerkUserProfile />;
}
