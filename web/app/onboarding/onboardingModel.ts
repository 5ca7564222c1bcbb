import type { CompleteOnboardingInput } from "../../api/groups/auth";
import { path } from "../../api/groups/path";

export const ONBOARDING_STEPS = 4;
export const STEP = { welcome: 0, referral: 1, agent: 2, done: 3 } as const;

export interface AppliedCode {
  code: string;
  creditUsd: number;
  /** A referral credit that waits for a payment card before it is paid out. */
  pending: boolean;
}

const usd = (amount: number) => `$${amount.toFixed(2)}`;

/** The referral step's chip once a code is in place. */
export function appliedCodeText(creditUsd: number, pending: boolean): string {
  if (creditUsd > 0 && pending) return `${usd(creditUsd)} credit will be applied when you add a payment card`;
  if (creditUsd > 0) return `${usd(creditUsd)} credit applied!`;
  return "Code already applied";
}

/** The done step's credit line; a credit still waiting for a card is not called added. */
export function doneCreditText(applied: AppliedCode | null): string | null {
  if (!applied || applied.creditUsd <= 0) return null;
  if (applied.pending) return `${usd(applied.creditUsd)} credit will be added once you add a payment card`;
  return `${usd(applied.creditUsd)} credit added to your account`;
}

export function redemptionOutcome(code: string, answer: { creditAmountUsd?: unknown; type?: unknown; status?: unknown }): AppliedCode {
  const credit = typeof answer.creditAmountUsd === "number" && Number.isFinite(answer.creditAmountUsd) ? answer.creditAmountUsd : 0;
  return { code, creditUsd: credit, pending: answer.type === "referral" && answer.status === "pending_card" };
}

export function completionPayload(applied: AppliedCode | null, agentId: string | null): CompleteOnboardingInput {
  return {
    skippedReferral: applied === null,
    skippedAgent: agentId === null,
    ...(applied ? { referralCodeApplied: applied.code } : {}),
    ...(agentId ? { firstAgentId: agentId } : {}),
  };
}

export function landingPath(agentId: string | null): string {
  const page = agentId ? path`/agents/${agentId}` : null;
  return page?.ok ? page.path : "/";
}
