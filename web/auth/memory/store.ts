// An in-memory auth service for test builds: seeded users and organisations,
// sign-in with a seeded e-mail and password, several sessions at once, an
// active organisation per session and unsigned tokens that name the user,
// session and organisation. Its state survives reloads in local storage.
import type { AuthMembership, AuthOrganization, AuthSessionSummary, AuthUser, SetActiveParams } from "../types";

export interface SeedUser {
  id: string;
  email: string;
  password: string;
  firstName?: string | null;
  lastName?: string | null;
  imageUrl?: string;
}

export interface SeedOrganization {
  id: string;
  name: string;
  imageUrl?: string;
  members: { userId: string; role: string }[];
}

export interface AuthSeed {
  users: SeedUser[];
  organizations?: SeedOrganization[];
  /** Memberships per page of the organisation list. */
  membershipPageSize?: number;
}

export interface StandInSession {
  id: string;
  userId: string;
  status: "active" | "ended";
  activeOrgId: string | null;
}

export interface StandInState {
  sessions: StandInSession[];
  activeSessionId: string | null;
  /** Names changed through the profile form, by user id. */
  profiles?: Record<string, { firstName: string | null; lastName: string | null }>;
}

export const STANDIN_STORAGE_KEY = "zelm-auth-standin";
/** While this local storage entry exists, the stand-in cannot be reached, as the hosted service offline. */
export const STANDIN_UNREACHABLE_KEY = "zelm-auth-standin:unreachable";
/**
 * While this local storage entry exists, a load of the stand-in's client is
 * taken and never answered, as by a service behind a firewall that drops;
 * a load started after it is gone answers.
 */
export const STANDIN_UNANSWERED_KEY = "zelm-auth-standin:unanswered";

export const DEFAULT_SEED: AuthSeed = {
  users: [
    { id: "user_ada", email: "ada@example.test", password: "password", firstName: "Ada", lastName: "Lovelace" },
    { id: "user_grace", email: "grace@example.test", password: "password", firstName: "Grace", lastName: "Hopper" },
    // The platform stand-in reports this user's onboarding as not finished.
    { id: "user_noor", email: "noor@example.test", password: "password", firstName: "Noor", lastName: "Haddad" },
  ],
  organizations: [
    {
      id: "org_acme",
      name: "Acme",
      members: [
        { userId: "user_ada", role: "org:admin" },
        { userId: "user_grace", role: "org:member" },
      ],
    },
    { id: "org_initech", name: "Initech", members: [{ userId: "user_ada", role: "org:member" }] },
  ],
  membershipPageSize: 10,
};

const base64url = (value: object) =>
  btoa(JSON.stringify(value)).replace(/=+$/, "").replace(/\+/g, "-").replace(/\//g, "_");

/** An unsigned JWT ("alg": "none"); the platform stand-in reads its claims. */
export function standInToken(session: StandInSession, nowSeconds: number, template?: string): string {
  const payload: Record<string, unknown> = {
    sub: session.userId,
    sid: session.id,
    org_id: session.activeOrgId ?? undefined,
    iat: nowSeconds,
    exp: nowSeconds + 60,
  };
  if (template) payload.template = template;
  return `${base64url({ alg: "none", typ: "JWT" })}.${base64url(payload)}.`;
}

function fullName(first: string | null, last: string | null): string | null {
  const joined = [first, last].filter(Boolean).join(" ");
  return joined === "" ? null : joined;
}

export class AuthStandIn {
  private state: StandInState;
  private readonly listeners = new Set<() => void>();
  private nextSession = 1;

  constructor(
    readonly seed: AuthSeed,
    private readonly storage: Storage | null,
  ) {
    this.state = this.restore();
  }

  private restore(): StandInState {
    try {
      const raw = this.storage?.getItem(STANDIN_STORAGE_KEY);
      if (raw) {
        const parsed = JSON.parse(raw) as StandInState;
        this.nextSession = parsed.sessions.length + 1;
        return parsed;
      }
    } catch {
      // A damaged record starts signed out.
    }
    return { sessions: [], activeSessionId: null };
  }

  private commit(next: StandInState) {
    this.state = next;
    try {
      this.storage?.setItem(STANDIN_STORAGE_KEY, JSON.stringify(next));
    } catch {
      // Storage full or unavailable: the state holds for this page.
    }
    this.listeners.forEach((fn) => fn());
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  getSnapshot = () => this.state;

  activeSession(): StandInSession | null {
    return this.state.sessions.find((s) => s.id === this.state.activeSessionId && s.status === "active") ?? null;
  }

  user(userId: string): AuthUser | null {
    const u = this.seed.users.find((x) => x.id === userId);
    if (!u) return null;
    const edited = this.state.profiles?.[u.id];
    const first = edited ? edited.firstName : (u.firstName ?? null);
    const last = edited ? edited.lastName : (u.lastName ?? null);
    return {
      id: u.id,
      firstName: first,
      lastName: last,
      fullName: fullName(first, last),
      imageUrl: u.imageUrl ?? "",
      primaryEmailAddress: u.email,
    };
  }

  sessionSummaries(): AuthSessionSummary[] {
    return this.state.sessions.map((s) => {
      const u = this.seed.users.find((x) => x.id === s.userId);
      return {
        id: s.id,
        status: s.status,
        publicUserData: {
          userId: s.userId,
          firstName: u?.firstName ?? null,
          lastName: u?.lastName ?? null,
          imageUrl: u?.imageUrl ?? "",
          identifier: u?.email ?? "",
        },
      };
    });
  }

  organization(orgId: string | null): AuthOrganization | null {
    const o = this.seed.organizations?.find((x) => x.id === orgId);
    return o ? { id: o.id, name: o.name, hasImage: Boolean(o.imageUrl), imageUrl: o.imageUrl ?? "" } : null;
  }

  memberships(userId: string): AuthMembership[] {
    return (this.seed.organizations ?? []).flatMap((o) =>
      o.members.filter((m) => m.userId === userId).map((m) => ({ organization: this.organization(o.id)!, role: m.role })),
    );
  }

  /** Adds a session for a seeded user and makes it active. */
  signIn(email: string, password: string): StandInSession {
    const user = this.seed.users.find((u) => u.email.toLowerCase() === email.trim().toLowerCase());
    if (!user || user.password !== password) throw new Error("Invalid email or password");
    const existing = this.state.sessions.find((s) => s.userId === user.id && s.status === "active");
    if (existing) {
      this.commit({ ...this.state, activeSessionId: existing.id });
      return existing;
    }
    const session: StandInSession = {
      id: `sess_${Date.now().toString(36)}_${this.nextSession++}`,
      userId: user.id,
      status: "active",
      activeOrgId: null,
    };
    this.commit({ ...this.state, sessions: [...this.state.sessions, session], activeSessionId: session.id });
    return session;
  }

  async setActive(params: SetActiveParams): Promise<void> {
    const sessionId = params.session === undefined ? this.state.activeSessionId : params.session;
    const target = this.state.sessions.find((s) => s.id === sessionId && s.status === "active");
    if (sessionId !== null && !target) throw new Error(`No session was found with id ${sessionId}`);
    let sessions = this.state.sessions;
    if (target && params.organization !== undefined) {
      const orgId = params.organization;
      if (orgId !== null && !this.memberships(target.userId).some((m) => m.organization.id === orgId)) {
        throw new Error(`Not a member of organization ${orgId}`);
      }
      sessions = sessions.map((s) => (s.id === target.id ? { ...s, activeOrgId: orgId } : s));
    }
    this.commit({ ...this.state, sessions, activeSessionId: sessionId });
  }

  async signOut(options?: { sessionId?: string }): Promise<void> {
    if (!options?.sessionId) {
      this.commit({ ...this.state, sessions: [], activeSessionId: null });
      return;
    }
    const sessions = this.state.sessions.filter((s) => s.id !== options.sessionId);
    const activeSessionId = this.state.activeSessionId === options.sessionId ? null : this.state.activeSessionId;
    this.commit({ ...this.state, sessions, activeSessionId });
  }

  /** The profile form's save: blank names are stored as none. */
  async updateName(userId: string, firstName: string, lastName: string): Promise<void> {
    if (!this.seed.users.some((u) => u.id === userId)) throw new Error("User not found");
    const clean = (v: string) => (v.trim() === "" ? null : v.trim());
    const profiles = { ...this.state.profiles, [userId]: { firstName: clean(firstName), lastName: clean(lastName) } };
    this.commit({ ...this.state, profiles });
  }

  async getToken(options?: { template?: string }): Promise<string | null> {
    const session = this.activeSession();
    return session ? standInToken(session, Math.floor(Date.now() / 1000), options?.template) : null;
  }
}
