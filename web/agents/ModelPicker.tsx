import type { ModelCatalogEntry } from "../api";
import { Skeleton } from "../ui";
import { ModelGroups } from "./ModelList";
import { allowedModels, groupByProvider } from "./models";

export interface ModelPickerProps {
  models: readonly ModelCatalogEntry[];
  modelsLoading: boolean;
  selectedModel: string | null | undefined;
  onSelect: (modelId: string) => void;
  approvedModels?: readonly string[] | null;
  defaultModelId?: string;
}

export function ModelPicker({ models, modelsLoading, selectedModel, onSelect, approvedModels, defaultModelId }: ModelPickerProps) {
  if (modelsLoading) {
    return (
      <div role="status" aria-label="Loading models" className="flex flex-col gap-4">
        {Array.from({ length: 2 }, (_, i) => (
          <div key={i} className="flex flex-col gap-2">
            <Skeleton height="h-3" width="w-24" />
            <Skeleton height="h-12" radius="rounded-lg" />
            <Skeleton height="h-12" radius="rounded-lg" />
          </div>
        ))}
        <span className="sr-only">Loading…</span>
      </div>
    );
  }
  return (
    <div className="flex flex-col gap-4">
      <ModelGroups
        groups={groupByProvider(allowedModels(models, approvedModels))}
        selectedModel={selectedModel ?? null}
        defaultModelId={defaultModelId}
        onSelect={onSelect}
      />
    </div>
  );
}
