import { useCallback, useState } from "react";
import { useFeaturesApi, useModelPolicy, type InstanceSize } from "../../api";
import { Button, Card, cn, errorText, RegionGuard } from "../../ui";
import { useManagedPlans, useModelCatalogue } from "../queries";
import { useAddonDiscount, useManagedAgentSlots } from "../slots";
import { CheckoutStep, type CreatedAgent } from "./CheckoutStep";
import { HostingStep } from "./HostingStep";
import { ModelStep } from "./ModelStep";
import { NameStep } from "./NameStep";
import { initialWizardState, WIZARD_STEPS, type WizardState } from "./rules";
import { SuccessScreen } from "./SuccessScreen";
import { TemplateStep } from "./TemplateStep";
import { WizardProgress } from "./WizardProgress";

export interface CreateAgentWizardProps {
  /** "Go to Agent" on the success screen. */
  onCreated: (agentId: string) => void;
  /** The agent exists, from the moment the platform said so, whichever way the user leaves. */
  onAgentMade?: (agentId: string) => void;
  embedded?: boolean;
  preselectedSize?: InstanceSize;
}

const HOSTING = 1;
const TEMPLATE = 3;
const LAST = WIZARD_STEPS.length - 1;

export function CreateAgentWizard({ onCreated, onAgentMade, embedded = false, preselectedSize }: CreateAgentWizardProps) {
  const api = useFeaturesApi();
  const [state, setState] = useState<WizardState>(() => initialWizardState(preselectedSize));
  const [step, setStep] = useState(0);
  const [created, setCreated] = useState<CreatedAgent | null>(null);
  const update = useCallback((patch: Partial<WizardState>) => setState((s) => ({ ...s, ...patch })), []);
  const next = () => setStep((s) => Math.min(s + 1, LAST));
  const back = () => setStep((s) => Math.max(s - 1, 0));

  const policy = useModelPolicy();
  const catalogue = useModelCatalogue();
  const plans = useManagedPlans();
  const slots = useManagedAgentSlots();
  const discount = useAddonDiscount();
  const models = catalogue.data ?? [];
  const modelName = state.defaultModel ? (models.find((m) => m.modelId === state.defaultModel)?.name ?? null) : null;
  const approved = policy.data?.approvedModels;

  let body;
  if (created) {
    body = (
      <SuccessScreen
        name={state.name.trim()}
        managed={state.hostingType === "managed"}
        generatedKey={created.generatedKey}
        unfinished={created.unfinished}
        discountApplied={created.discountApplied}
        onGoToAgent={() => onCreated(created.agentId)}
      />
    );
  } else if (step === 0) {
    body = <NameStep name={state.name} onChange={(name) => update({ name })} onNext={next} />;
  } else if (step === HOSTING) {
    body = (
      <HostingStep
        runtime={state.runtime}
        hostingType={state.hostingType}
        instanceType={state.instanceType}
        onChange={update}
        onNext={next}
        onBack={back}
        plans={plans.data ?? []}
        plansLoading={plans.isPending && plans.fetchStatus !== "idle"}
        plansError={plans.isError && !plans.data ? errorText(plans.error, "Failed to load plans") : null}
        entitlement={slots.entitlement}
        managedCounts={slots.loading ? null : slots.managedCounts}
        discount={discount}
      />
    );
  } else if (step === 2) {
    body = (
      <ModelStep
        selectedModel={state.defaultModel}
        onChange={(defaultModel) => update({ defaultModel })}
        onNext={next}
        onBack={back}
        approvedModels={Array.isArray(approved) ? approved : null}
        models={models}
        modelsLoading={catalogue.isPending}
        modelsError={catalogue.isError ? errorText(catalogue.error, "Failed to load models") : null}
      />
    );
  } else if (step === TEMPLATE) {
    body = (
      <TemplateStep
        selectedTemplateKey={state.templateKey}
        onChange={(templateKey, templateName) => update({ templateKey, templateName })}
        onNext={next}
        onBack={back}
        listTemplates={() => api.templates.listTemplates()}
        browse={(filter) => api.templates.browse(filter)}
      />
    );
  } else {
    const made = (agent: CreatedAgent) => {
      setCreated(agent);
      onAgentMade?.(agent.agentId);
    };
    body = <CheckoutStep state={state} modelName={modelName} onBack={back} onCreated={made} onOpen={onCreated} />;
  }

  const frame = (
    <>
      {!created && <WizardProgress current={step} total={WIZARD_STEPS.length} labels={WIZARD_STEPS} />}
      {!created && state.templateKey && step !== TEMPLATE && (
        <div className="mb-4 flex items-center justify-between gap-3 rounded-lg border border-border px-3 py-2 text-sm">
          <span className="text-text-secondary">
            Template: <span className="font-medium text-text-primary">{state.templateName || state.templateKey}</span>
          </span>
          <Button variant="ghost" size="sm" onClick={() => update({ templateKey: null, templateName: null })}>
            Change
          </Button>
        </div>
      )}
      {/* Keyed by step: a step that failed to render does not hold the next one back. */}
      <RegionGuard key={created ? "created" : step} label="This step">
        {body}
      </RegionGuard>
    </>
  );
  if (embedded) return <div data-testid="create-agent-wizard">{frame}</div>;
  return (
    <div className="flex min-h-[calc(100vh-4rem)] items-center justify-center p-4" data-testid="create-agent-wizard">
      <Card padding="p-8" className={cn("w-full", step === HOSTING && !created ? "max-w-3xl" : "max-w-xl")}>
        {frame}
      </Card>
    </div>
  );
}
