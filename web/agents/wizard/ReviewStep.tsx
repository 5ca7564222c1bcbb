import { CreditCard } from "lucide-react";
import { Badge, Button, Card, ErrorMessage, Skeleton, StatusMessage, formatPriceUsd } from "../../ui";
import { discountLabel, formatShortDate } from "../entitlement";
import { cardLabel, usd2, type ChargePreview } from "./preview";
import type { WizardState } from "./rules";
import { StepFrame } from "./StepFrame";

export interface ReviewStepProps {
  state: WizardState;
  modelName: string | null;
  managed: boolean;
  billable: boolean;
  subscribed: boolean;
  preview: { loading: boolean; data: ChargePreview | null; error: string | null };
  payment: { loading: boolean; card: { brand?: string | null; last4?: string | null } | null; error: string | null };
  createError: string | null;
  /** Offers Retry beside the create error: the read that would tell whether a timed-out creation landed. */
  onRetryCreateError?: () => unknown;
  /**
   * Where a timed-out creation stands while that is no failure (it is being
   * checked, or an agent of its name showed), with the agent to open.
   */
  createStatus?: { text: string; action?: { label: string; onPress: () => void } } | null;
  creating: boolean;
  /** A creation that timed out may still land: neither Back nor Create until it is known. */
  checking?: boolean;
  createAllowed: boolean;
  onBack: () => void;
  onCreate: () => void;
  onChoosePlan: () => void;
  onGoToBilling: () => void;
  /** Why the system browser did not open Billing, if it refused. */
  billingOpenError?: string | null;
}

export function ReviewStep(props: ReviewStepProps) {
  const { state, modelName, managed, billable, subscribed, createError, onRetryCreateError, createStatus } = props;
  const { creating, checking = false, createAllowed, onBack, onCreate } = props;
  return (
    <StepFrame
      title="Review & Create"
      lead="Review your agent configuration before creating."
      footer={
        <>
          <Button variant="secondary" onClick={onBack} disabled={creating || checking}>
            Back
          </Button>
          <Button onClick={onCreate} loading={creating} disabled={creating || checking || !createAllowed}>
            {creating ? "Creating..." : "Create Agent"}
          </Button>
        </>
      }
    >
      <Card padding="p-5">
        <dl className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-3 text-sm">
          <dt className="text-text-secondary">Name</dt>
          <dd className="text-text-primary">{state.name.trim()}</dd>
          <dt className="text-text-secondary">Hosting</dt>
          <dd>
            {managed ? <Badge variant="info">{`Managed (${state.instanceType})`}</Badge> : <Badge>Self-Hosted</Badge>}
          </dd>
          <dt className="text-text-secondary">Default Model</dt>
          <dd className="text-text-primary">{state.defaultModel ? (modelName ?? state.defaultModel) : "Not configured — will use agent defaults"}</dd>
          <dt className="text-text-secondary">Template</dt>
          <dd className="text-text-primary">{state.templateKey ? state.templateName || state.templateKey : "Custom"}</dd>
        </dl>
      </Card>
      {managed && !subscribed && (
        <Card padding="p-5" className="flex flex-col gap-2">
          <h3 className="font-semibold text-text-primary">A subscription is required</h3>
          <p className="text-sm text-text-secondary">
            Managed agents run on your platform plan. Subscribe or apply to the Startup Program to add this agent.
          </p>
          <Button className="self-start" onClick={props.onChoosePlan}>
            Choose a plan
          </Button>
        </Card>
      )}
      {managed && subscribed && billable && (
        <Card padding="p-5" className="flex flex-col gap-4">
          <PaymentPart {...props} />
          <ChargePart preview={props.preview} />
        </Card>
      )}
      {managed && subscribed && !billable && (
        <Card padding="p-5" className="flex items-center justify-between gap-3">
          <span className="font-medium text-text-primary">This agent is included</span>
          <Badge variant="success">$0 — included in your plan</Badge>
        </Card>
      )}
      {createStatus && (
        <StatusMessage
          action={
            createStatus.action && (
              <Button variant="secondary" size="sm" onClick={createStatus.action.onPress}>
                {createStatus.action.label}
              </Button>
            )
          }
        >
          {createStatus.text}
        </StatusMessage>
      )}
      {createError && (
        <ErrorMessage variant="box" onRetry={onRetryCreateError}>
          {createError}
        </ErrorMessage>
      )}
    </StepFrame>
  );
}

function PaymentPart({ payment, onGoToBilling, billingOpenError }: Pick<ReviewStepProps, "payment" | "onGoToBilling" | "billingOpenError">) {
  if (payment.loading) {
    return (
      <div role="status" aria-label="Loading payment method">
        <Skeleton height="h-10" radius="rounded-lg" />
      </div>
    );
  }
  if (payment.card) {
    return (
      <div className="flex items-center gap-3">
        <CreditCard size={18} aria-hidden="true" className="text-text-secondary" />
        <div>
          <p className="text-xs text-text-secondary">Payment method</p>
          <p className="text-sm font-medium text-text-primary">{cardLabel(payment.card)}</p>
        </div>
      </div>
    );
  }
  if (payment.error) return <ErrorMessage variant="box">{`Couldn't check your payment method: ${payment.error}`}</ErrorMessage>;
  return (
    <div className="flex flex-col gap-2">
      <h3 className="font-semibold text-text-primary">Payment method required</h3>
      <p className="text-sm text-text-secondary">
        This agent is over your included allocation, so it needs a card on file. Add one from Billing, then come back to finish.
      </p>
      <Button variant="secondary" className="self-start" onClick={onGoToBilling}>
        Go to Billing
      </Button>
      {billingOpenError && <ErrorMessage>{billingOpenError}</ErrorMessage>}
    </div>
  );
}

function ChargePart({ preview }: Pick<ReviewStepProps, "preview">) {
  if (preview.loading) return <Skeleton height="h-12" radius="rounded-lg" />;
  if (!preview.data) return preview.error ? <ErrorMessage variant="box">{`Couldn't load the charge: ${preview.error}`}</ErrorMessage> : null;
  const { proratedNowUsd, monthlyUsd, monthlyUsdAfterDiscount, nextInvoiceUsd, discount } = preview.data;
  return (
    <div className="border-t border-border pt-4">
      <p className="text-xs text-text-secondary">{"Charged now" + (discount ? ` (after ${discountLabel(discount)})` : "")}</p>
      <p className="text-2xl font-semibold text-text-primary">{usd2(proratedNowUsd)}</p>
      {discount && monthlyUsdAfterDiscount !== null ? (
        <p className="text-xs text-text-secondary">
          <s>{formatPriceUsd(monthlyUsd)}</s> {formatPriceUsd(monthlyUsdAfterDiscount)}/mo
          {discount.endsAt ? ` · ends ${formatShortDate(discount.endsAt)}` : ""} · next invoice {usd2(nextInvoiceUsd)}
        </p>
      ) : (
        <p className="text-xs text-text-secondary">{`${usd2(monthlyUsd)}/mo · next invoice ${usd2(nextInvoiceUsd)}`}</p>
      )}
    </div>
  );
}
