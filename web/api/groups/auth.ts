import type { ApiClient } from "../client";
import type { PlatformSubscription } from "../types";
import { path } from "./path";
import { send } from "./send";

export interface CreateTokenInput {
  label: string;
  type: string;
  agentId?: string;
  scopes?: string[];
  [key: string]: unknown;
}

export interface DeviceCodeApproval {
  userCode: string;
  expiresIn?: number;
}

export interface CompleteOnboardingInput {
  skippedReferral: boolean;
  skippedAgent: boolean;
  referralCodeApplied?: string;
  firstAgentId?: string;
}

type Body = Record<string, unknown>;

export class AuthApi {
  readonly prefix = "/auth";

  constructor(readonly client: ApiClient) {}

  validate(token: string) {
    return send<unknown>(this.client, path`/auth/validate`, { method: "POST", json: { token } });
  }

  listTokens() {
    return send<unknown>(this.client, path`/auth/tokens`);
  }

  createToken(input: CreateTokenInput) {
    return send<{ token: string }>(this.client, path`/auth/tokens`, { method: "POST", json: input });
  }

  deleteToken(tokenId: string) {
    return send<unknown>(this.client, path`/auth/tokens/${tokenId}`, { method: "DELETE" });
  }

  startDeviceCode(input: Body) {
    return send<unknown>(this.client, path`/auth/device-code`, { method: "POST", json: input, public: true });
  }

  pollDeviceToken(deviceCode: string) {
    return send<unknown>(this.client, path`/auth/device-token`, {
      method: "POST",
      json: { device_code: deviceCode },
      public: true,
    });
  }

  lookupDeviceCode(userCode: string) {
    return send<unknown>(this.client, path`/auth/device-code/lookup`, { method: "POST", json: { user_code: userCode } });
  }

  approveDeviceCode(approval: DeviceCodeApproval) {
    return send<unknown>(this.client, path`/auth/device-code/approve`, {
      method: "POST",
      json: { user_code: approval.userCode, expiresIn: approval.expiresIn },
    });
  }

  getOnboardingStatus() {
    return send<{ completed: boolean }>(this.client, path`/auth/onboarding/status`);
  }

  completeOnboarding(input: CompleteOnboardingInput) {
    return send<unknown>(this.client, path`/auth/onboarding/complete`, { method: "POST", json: input });
  }

  getMyPermissions() {
    return send<{ permissions: string[] }>(this.client, path`/auth/me/permissions`);
  }

  getSubscriptionStatus() {
    return send<PlatformSubscription>(this.client, path`/auth/subscription`);
  }

  createHandoffToken() {
    return send<unknown>(this.client, path`/auth/handoff-token`, { method: "POST" });
  }

  applyForStartup(application: Body) {
    return send<unknown>(this.client, path`/auth/subscription/apply-startup`, { method: "POST", json: application });
  }

  createCheckoutSession(input: Body) {
    return send<unknown>(this.client, path`/auth/subscription/checkout`, { method: "POST", json: input });
  }

  updateSeats(seats: number) {
    return send<unknown>(this.client, path`/auth/subscription/seats`, { method: "POST", json: { seats } });
  }

  previewSeatChange(seats: number) {
    return send<unknown>(this.client, path`/auth/subscription/seats/preview`, { method: "POST", json: { seats } });
  }

  listOrgMembers() {
    return send<unknown>(this.client, path`/auth/org/members`);
  }

  patchOrgMember(memberId: string, patch: Body) {
    return send<unknown>(this.client, path`/auth/org/members/${memberId}`, { method: "PATCH", json: patch });
  }

  removeOrgMember(memberId: string) {
    return send<unknown>(this.client, path`/auth/org/members/${memberId}`, { method: "DELETE" });
  }

  listOrgInvitations() {
    return send<unknown>(this.client, path`/auth/org/invitations`);
  }

  createOrgInvitation(input: Body) {
    return send<unknown>(this.client, path`/auth/org/invitations`, { method: "POST", json: input });
  }

  revokeOrgInvitation(invitationId: string) {
    return send<unknown>(this.client, path`/auth/org/invitations/${invitationId}`, { method: "DELETE" });
  }

  listOrgDomains() {
    return send<unknown>(this.client, path`/auth/org/domains`);
  }

  createOrgDomain(input: Body) {
    return send<unknown>(this.client, path`/auth/org/domains`, { method: "POST", json: input });
  }

  deleteOrgDomain(domainId: string) {
    return send<unknown>(this.client, path`/auth/org/domains/${domainId}`, { method: "DELETE" });
  }

  updateOrgSettings(settings: Body) {
    return send<unknown>(this.client, path`/auth/org/settings`, { method: "PATCH", json: settings });
  }
}
