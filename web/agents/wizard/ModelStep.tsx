import { DEFAULT_MODEL_ID, type ModelCatalogEntry } from "../../api";
import { Button, cn, Skeleton, ErrorMessage } from "../../ui";
import { ModelGroups } from "../ModelList";
import { allowedModels, chooseModel, groupByProvider } from "../models";
import { StepFrame } from "./StepFrame";

export interface ModelStepProps {
  selectedModel: string | null;
  onChange: (modelId: string | null) => void;
  onNext: () => void;
  onBack: () => void;
  approvedModels: readonly string[] | null | undefined;
  models: readonly ModelCatalogEntry[];
  modelsLoading: boolean;
  /** Why the catalogue could not be read; the step still lets the user skip. */
  modelsError?: string | null;
}

export function ModelStep(props: ModelStepProps) {
  const { selectedModel, onChange, onNext, onBack, approvedModels, models, modelsLoading, modelsError } = props;
  const restricted = !!approvedModels && approvedModels.length > 0;
  const allowed = allowedModels(models, approvedModels);
  const chosen = chooseModel(selectedModel, allowed);
  return (
    <StepFrame
      title="Choose a default model"
      lead={
        restricted
          ? "Your organization restricts available models. Showing approved models only."
          : "All models are available through Zelm AI Credits. This sets which model your agent uses by default."
      }
      footer={
        <>
          <Button variant="secondary" onClick={onBack}>
            Back
          </Button>
          <Button
            onClick={() => {
              onChange(chosen);
              onNext();
            }}
          >
            Continue
          </Button>
        </>
      }
    >
      {modelsLoading ? (
        <div role="status" aria-label="Loading models" className="flex flex-col gap-2">
          {Array.from({ length: 5 }, (_, i) => (
            <Skeleton key={i} height="h-14" radius="rounded-lg" />
          ))}
        </div>
      ) : (
        <div className="flex max-h-[50vh] flex-col gap-4 overflow-y-auto pr-1">
          {modelsError && <ErrorMessage variant="box">{`Couldn't load models: ${modelsError}`}</ErrorMessage>}
          <button
            type="button"
            aria-pressed={chosen === null}
            onClick={() => onChange(null)}
            className={cn(
              "w-full rounded-lg border px-3 py-2.5 text-left transition-colors",
              chosen === null
                ? "border-accent bg-[var(--theme-accent-soft)]"
                : "border-border hover:border-border-hover hover:bg-[var(--theme-glass-bg-hover)]",
            )}
          >
            <span className="block text-sm font-medium text-text-primary">Skip — configure later</span>
            <span className="block text-xs text-text-secondary">Use whatever model you configure on the agent directly.</span>
          </button>
          <ModelGroups groups={groupByProvider(allowed)} selectedModel={chosen} defaultModelId={DEFAULT_MODEL_ID} onSelect={onChange} />
        </div>
      )}
    </StepFrame>
  );
}
