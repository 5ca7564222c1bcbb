import { Boxes, Cloud, Feather, Server } from "lucide-react";
import type { InstanceSize, ManagedAgentEntitlement } from "../../api";
import { Badge, Button, ErrorMessage, Skeleton, formatPriceUsd } from "../../ui";
import { discountLabel, formatShortDate, type AddonDiscount, type ManagedCounts } from "../entitlement";
import {
  AGENT_RUNTIMES,
  INSTANCE_SIZES,
  overageBadgeText,
  planForSize,
  sizeInclusion,
  type ManagedPlan,
  type WizardState,
} from "./rules";
import { SelectCard } from "./SelectCard";
import { Caption, StepFrame } from "./StepFrame";

export interface HostingStepProps {
  runtime: WizardState["runtime"];
  hostingType: WizardState["hostingType"];
  instanceType: InstanceSize;
  onChange: (patch: Partial<WizardState>) => void;
  onNext: () => void;
  onBack: () => void;
  plans: readonly ManagedPlan[];
  plansLoading: boolean;
  /** Why the plans could not be read; without it a missing plan just waits. */
  plansError?: string | null;
  entitlement: ManagedAgentEntitlement | null;
  managedCounts: ManagedCounts | null;
  discount: AddonDiscount | null;
}

const RUNTIME_ICONS = { halvard: Boxes, hermes: Feather };

export function HostingStep(props: HostingStepProps) {
  const { runtime, hostingType, instanceType, onChange, onNext, onBack, plans, plansLoading, plansError } = props;
  return (
    <StepFrame
      title="Choose how to run your agent"
      lead="Pick the agent runtime and where it will be hosted."
      footer={
        <>
          <Button variant="secondary" onClick={onBack}>
            Back
          </Button>
          <Button onClick={onNext}>Continue</Button>
        </>
      }
    >
      <div className="flex flex-col gap-2">
        <Caption>Agent runtime</Caption>
        <div className="grid gap-3 sm:grid-cols-2">
          {AGENT_RUNTIMES.map((entry) => {
            const Icon = RUNTIME_ICONS[entry.value];
            return (
              <SelectCard key={entry.value} selected={runtime === entry.value} onSelect={() => onChange({ runtime: entry.value })}>
                <span className="flex items-center gap-2 font-medium text-text-primary">
                  <Icon size={16} aria-hidden="true" />
                  {entry.label}
                </span>
                <span className="text-xs text-text-secondary">{entry.description}</span>
              </SelectCard>
            );
          })}
        </div>
      </div>
      <div className="flex flex-col gap-2">
        <Caption>Hosting</Caption>
        <div className="grid gap-3 sm:grid-cols-2">
          <SelectCard selected={hostingType === "self-hosted"} onSelect={() => onChange({ hostingType: "self-hosted" })}>
            <span className="flex items-center gap-2 font-medium text-text-primary">
              <Server size={16} aria-hidden="true" />
              Self-Hosted
            </span>
            <span className="text-xs text-text-secondary">Run on your own infrastructure</span>
          </SelectCard>
          <SelectCard selected={hostingType === "managed"} onSelect={() => onChange({ hostingType: "managed" })}>
            <span className="flex items-center gap-2 font-medium text-text-primary">
              <Cloud size={16} aria-hidden="true" />
              Managed by Zelm
            </span>
            <span className="text-xs text-text-secondary">We handle the infrastructure</span>
          </SelectCard>
        </div>
      </div>
      {hostingType === "managed" && (
        <div className="flex flex-col gap-2">
          <Caption>Select a plan</Caption>
          {plansError && <ErrorMessage variant="box">{`Couldn't load plans: ${plansError}`}</ErrorMessage>}
          <div className="grid gap-3 md:grid-cols-3">
            {INSTANCE_SIZES.map((size) => (
              <SelectCard
                key={size.value}
                selected={instanceType === size.value}
                onSelect={() => onChange({ instanceType: size.value })}
                className="gap-2"
              >
                <SizeCardBody
                  size={size}
                  plan={planForSize(plans, size.value)}
                  waiting={plansLoading || !plansError}
                  {...props}
                />
              </SelectCard>
            ))}
          </div>
        </div>
      )}
    </StepFrame>
  );
}

const FIXED_LINES = ["24/7 managed infrastructure", "Automatic backups", "AI usage billed from credits"];

function SizeCardBody({
  size,
  plan,
  waiting,
  entitlement,
  managedCounts,
  discount,
}: {
  size: (typeof INSTANCE_SIZES)[number];
  plan: ManagedPlan | undefined;
  /** No plan yet, and none known to be missing for good. */
  waiting: boolean;
} & Pick<HostingStepProps, "entitlement" | "managedCounts" | "discount">) {
  const specs = plan ? [plan.cpu, plan.memory].filter(Boolean).join(" / ") : "";
  const price = plan?.priceUsd;
  const showPlan = plan && typeof price === "number";
  return (
    <>
      <span className="flex items-center justify-between gap-2">
        <span className="font-semibold text-text-primary">{size.label}</span>
        {size.recommended && <Badge variant="info">Recommended</Badge>}
      </span>
      {showPlan ? (
        <span className="text-lg font-semibold text-text-primary">{`$${price}/mo`}</span>
      ) : waiting ? (
        <Skeleton height="h-6" width="w-20" />
      ) : (
        <span className="text-lg font-semibold text-text-secondary">—</span>
      )}
      {specs && <span className="text-xs text-text-secondary">{specs}</span>}
      <InclusionBadge entitlement={entitlement} managedCounts={managedCounts} discount={discount} size={size} />
      {showPlan ? (
        <ul className="mt-1 flex flex-col gap-0.5 text-xs text-text-secondary">
          {[specs, plan.storage ?? "", ...FIXED_LINES].map((line, i) => (
            <li key={i}>{`- ${line}`}</li>
          ))}
        </ul>
      ) : waiting ? (
        <span className="mt-1 flex flex-col gap-1.5">
          {FIXED_LINES.map((line) => (
            <Skeleton key={line} height="h-3" />
          ))}
        </span>
      ) : (
        <ul className="mt-1 flex flex-col gap-0.5 text-xs text-text-secondary">
          {FIXED_LINES.map((line) => (
            <li key={line}>{`- ${line}`}</li>
          ))}
        </ul>
      )}
    </>
  );
}

function InclusionBadge({
  entitlement,
  managedCounts,
  discount,
  size,
}: Pick<HostingStepProps, "entitlement" | "managedCounts" | "discount"> & { size: (typeof INSTANCE_SIZES)[number] }) {
  const inclusion = sizeInclusion(entitlement, managedCounts, size.value, discount);
  if (!inclusion) return null;
  if (inclusion.kind === "included") {
    return (
      <Badge variant="success">{`${inclusion.position} of ${inclusion.included} ${size.label.toLowerCase()} included`}</Badge>
    );
  }
  if (inclusion.discountedUsd === null || !discount) return <Badge variant="warning">{overageBadgeText(inclusion.priceUsd)}</Badge>;
  return (
    <span className="flex flex-col gap-1">
      <Badge variant="warning">
        Overage — <s>{formatPriceUsd(inclusion.priceUsd)}</s> {formatPriceUsd(inclusion.discountedUsd)}/mo
      </Badge>
      <span className="text-xs text-text-secondary">
        {discountLabel(discount) + (discount.endsAt ? ` · until ${formatShortDate(discount.endsAt)}` : "")}
      </span>
    </span>
  );
}
