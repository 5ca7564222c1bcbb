import { useEffect, useRef } from "react";
import { useNavigate } from "react-router";
import {
  createCheckFailed,
  createCheckText,
  createOffered,
  useCreateAgent,
  useManagedAgentPreview,
  usePaymentMethods,
  type CreateAgentResult,
} from "../../api";
import { getDashboardUrl } from "../../config";
import { discountLabel } from "../entitlement";
import { useManagedAgentSlots } from "../slots";
import { parseChargePreview } from "./preview";
import { ReviewStep, type ReviewStepProps } from "./ReviewStep";
import { canCreate, type WizardState } from "./rules";
import { errorText, useBrowserOpening } from "../../ui";

export interface CreatedAgent extends CreateAgentResult {
  /** The discount the charge preview carried, as "20% off". */
  discountApplied: string | null;
}

export interface CheckoutStepProps {
  state: WizardState;
  modelName: string | null;
  onBack: () => void;
  onCreated: (created: CreatedAgent) => void;
  /** Opens an agent the user took as the one a timed-out creation made. */
  onOpen: (agentId: string) => void;
}

type Shared = Omit<ReviewStepProps, "preview" | "payment" | "createAllowed" | "onCreate">;

/**
 * Said of an agent offered after a creation timed out: the wizard saves its
 * settings and makes a self-hosted agent's key only for an agent the
 * platform said it made, so an agent found by name has neither.
 */
export const foundAgentNotSetUp = (managed: boolean) =>
  managed
    ? "If it is, the settings chosen here were not saved to it."
    : "If it is, the settings chosen here were not saved to it and no API key was made for it.";

export function CheckoutStep({ state, modelName, onBack, onCreated, onOpen }: CheckoutStepProps) {
  const navigate = useNavigate();
  const billingOpening = useBrowserOpening("Couldn't open Billing");
  const slots = useManagedAgentSlots();
  // The discount the charge preview showed when Create was pressed, for a creation that lands late too.
  const discountShown = useRef<string | null>(null);
  const creation = useCreateAgent({ onCreated: (created) => onCreated({ ...created, discountApplied: discountShown.current }) });
  const submitting = useRef(false);
  const managed = state.hostingType === "managed";
  const billable = managed && slots.isBillable(state.instanceType);
  const entitlementError = slots.entitlementQuery.isError
    ? errorText(slots.entitlementQuery.error, "Failed to load your plan")
    : null;
  const subscribed = slots.entitlement ? slots.entitlement.hasActivePlatformSub : true;

  // Two presses before the button disables itself still make one agent.
  const create = async (discountApplied: string | null) => {
    if (submitting.current) return;
    submitting.current = true;
    discountShown.current = discountApplied;
    try {
      await creation.create({
        name: state.name,
        hostingType: state.hostingType,
        instanceType: state.instanceType,
        runtime: state.runtime,
        defaultModel: state.defaultModel ?? undefined,
        templateKey: state.templateKey ?? undefined,
      });
    } finally {
      submitting.current = false;
    }
  };

  const { check } = creation;
  const checkNotice = createCheckText(check, "agent");
  let createError = creation.error ?? (managed ? entitlementError : null);
  let createStatus: ReviewStepProps["createStatus"] = null;
  // The check of a creation that timed out says more than the time-out itself.
  if (checkNotice !== null && createCheckFailed(check)) {
    createError = checkNotice;
  } else if (checkNotice !== null) {
    createError = null;
    createStatus =
      check.state === "found"
        ? {
            text: `${checkNotice} ${foundAgentNotSetUp(managed)}`,
            action: {
              label: "Open agent",
              onPress: () => {
                creation.clearCheck();
                onOpen(check.record.agentId);
              },
            },
          }
        : { text: checkNotice };
  }
  const shared: Shared = {
    state,
    modelName,
    managed,
    billable,
    subscribed,
    createError,
    onRetryCreateError: check.state === "unknown" ? creation.retryCheck : undefined,
    createStatus,
    creating: creation.creating,
    checking: !createOffered(check),
    onBack,
    onChoosePlan: () => navigate("/select-plan"),
    onGoToBilling: () => billingOpening.open(getDashboardUrl("/billing")),
    billingOpenError: billingOpening.error,
  };
  const base = {
    managed,
    billable,
    subscribed,
    entitlementLoading: slots.loading || (managed && entitlementError !== null),
  };

  if (billable) return <BillableReview shared={shared} base={base} onCreate={create} />;
  return (
    <ReviewStep
      {...shared}
      preview={{ loading: false, data: null, error: null }}
      payment={{ loading: false, card: null, error: null }}
      createAllowed={canCreate({ ...base, hasCard: false, paymentsLoading: false })}
      onCreate={() => void create(null)}
    />
  );
}

/** The review of an agent beyond the allocation: it needs a card, and shows its charge. */
function BillableReview({
  shared,
  base,
  onCreate,
}: {
  shared: Shared;
  base: { managed: boolean; billable: boolean; subscribed: boolean; entitlementLoading: boolean };
  onCreate: (discountApplied: string | null) => Promise<void>;
}) {
  const payments = usePaymentMethods();
  const previewQuery = useManagedAgentPreview(shared.state.instanceType, { enabled: base.subscribed });
  const refetchPayments = payments.refetch;

  // A card is added on the dashboard in the system browser; coming back to
  // the window is the moment to look again.
  useEffect(() => {
    const onFocus = () => void refetchPayments();
    window.addEventListener("focus", onFocus);
    return () => window.removeEventListener("focus", onFocus);
  }, [refetchPayments]);

  const cards = Array.isArray(payments.data) ? payments.data : [];
  const card = cards[0] ?? null;
  const preview = parseChargePreview(previewQuery.data);
  const discountApplied = preview?.discount ? discountLabel(preview.discount) : null;
  return (
    <ReviewStep
      {...shared}
      preview={{
        loading: previewQuery.isPending && previewQuery.fetchStatus !== "idle",
        data: preview,
        error: previewQuery.isError ? errorText(previewQuery.error, "Failed to load the charge") : null,
      }}
      payment={{
        loading: payments.isPending,
        card,
        error: payments.isError && !card ? errorText(payments.error, "Failed to load payment methods") : null,
      }}
      createAllowed={canCreate({ ...base, hasCard: card !== null, paymentsLoading: payments.isPending })}
      onCreate={() => void onCreate(discountApplied)}
    />
  );
}
