// The web UI's view of the hosted auth service. Screens use these shapes only;
// `sdk.tsx` maps the service's SDK onto them and `memory/sdk.tsx` provides an
// in-memory stand-in with the same exports for test builds.
import type { ComponentType, ReactNode } from "react";

export interface AuthUser {
  id: string;
  firstName: string | null;
  lastName: string | null;
  fullName: string | null;
  imageUrl: string;
  primaryEmailAddress: string | null;
}

/** A session as the account list needs it; `status` "active" for usable ones. */
export interface AuthSessionSummary {
  id: string;
  status: string;
  publicUserData: {
    userId: string | null;
    firstName: string | null;
    lastName: string | null;
    imageUrl: string;
    identifier: string;
  };
}

export interface AuthOrganization {
  id: string;
  name: string;
  hasImage: boolean;
  imageUrl: string;
}

export interface AuthMembership {
  organization: AuthOrganization;
  role: string;
}

export interface GetTokenOptions {
  template?: string;
  skipCache?: boolean;
}

export type GetToken = (options?: GetTokenOptions) => Promise<string | null>;

export interface SetActiveParams {
  /** A session id; omitted keeps the current session. */
  session?: string | null;
  /** An organisation id, or null for the personal workspace; omitted keeps it. */
  organization?: string | null;
}

export interface AuthState {
  isLoaded: boolean;
  isSignedIn: boolean | undefined;
  userId: string | null;
  sessionId: string | null;
  /** The active organisation, null for the personal workspace. */
  orgId: string | null;
  getToken: GetToken;
  /** Without a session id: signs out of every session. */
  signOut: (options?: { sessionId?: string }) => Promise<void>;
}

export interface AuthActions {
  setActive: (params: SetActiveParams) => Promise<void>;
  signOut: (options?: { sessionId?: string }) => Promise<void>;
}

export interface SessionListState {
  isLoaded: boolean;
  sessions: AuthSessionSummary[];
  setActive: ((params: SetActiveParams) => Promise<void>) | undefined;
}

export interface OrganizationState {
  isLoaded: boolean;
  organization: AuthOrganization | null;
}

/** The user's memberships, loaded page by page (infinite mode). */
export interface MembershipPages {
  data: AuthMembership[];
  isLoading: boolean;
  hasNextPage: boolean;
  fetchNext: () => void;
}

export interface OrganizationListState {
  isLoaded: boolean;
  userMemberships: MembershipPages;
  setActive: ((params: SetActiveParams) => Promise<void>) | undefined;
}

export type ResolvedAppearanceTheme = "light" | "dark";

export interface AuthSdkProviderProps {
  /** An already loaded client (inside the host); absent, the SDK makes its own. */
  client?: unknown;
  publishableKey: string;
  theme: ResolvedAppearanceTheme;
  children: ReactNode;
}

export interface HostAuthClient {
  client: unknown;
  publishableKey: string;
}

/** What both the real SDK binding and the in-memory stand-in export. */
export interface AuthSdk {
  AuthSdkProvider: ComponentType<AuthSdkProviderProps>;
  /** Inside the host; `signal` aborts when the caller gave the load up for a newer one, whose client is used instead. */
  loadHostAuthClient: (signal: AbortSignal) => Promise<HostAuthClient>;
  useAuth: () => AuthState;
  useUser: () => { isLoaded: boolean; user: AuthUser | null };
  useAuthActions: () => AuthActions;
  useSessionList: () => SessionListState;
  useOrganization: () => OrganizationState;
  useOrganizationList: () => OrganizationListState;
  SignIn: ComponentType<{ routing?: "hash" | "path"; signUpUrl?: string }>;
  /** The auth service's own form for the signed-in user's profile. */
  UserProfile: ComponentType<{ routing?: "hash" | "path" }>;
}
