import type { ModelCatalogEntry } from "../api";
import { Badge, cn } from "../ui";
import { modelPriceLine, type ProviderGroup } from "./models";

/** One selectable model: name, price line and description. */
export function ModelOption({
  model,
  selected,
  recommended,
  onSelect,
}: {
  model: ModelCatalogEntry;
  selected: boolean;
  recommended: boolean;
  onSelect: (modelId: string) => void;
}) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={() => onSelect(model.modelId)}
      className={cn(
        "w-full rounded-lg border px-3 py-2.5 text-left transition-colors",
        selected
          ? "border-accent bg-[var(--theme-accent-soft)] shadow-[0_0_12px_var(--theme-accent-soft)]"
          : "border-border hover:border-border-hover hover:bg-[var(--theme-glass-bg-hover)]",
      )}
    >
      <span className="flex items-center justify-between gap-3">
        <span className="flex min-w-0 items-center gap-2">
          <span className="truncate text-sm font-medium text-text-primary">{model.name}</span>
          {recommended && <Badge variant="info">Recommended</Badge>}
        </span>
        <span className="shrink-0 text-xs text-text-secondary">{modelPriceLine(model)}</span>
      </span>
      {model.description && <span className="mt-0.5 block text-xs text-text-secondary">{model.description}</span>}
    </button>
  );
}

/** Provider sections with their upper-case captions. */
export function ModelGroups({
  groups,
  selectedModel,
  defaultModelId,
  onSelect,
}: {
  groups: readonly ProviderGroup[];
  selectedModel: string | null;
  defaultModelId?: string;
  onSelect: (modelId: string) => void;
}) {
  return (
    <>
      {groups.map((group) => (
        <section key={group.provider} aria-label={group.label} className="flex flex-col gap-1.5">
          <h3 className="text-[length:var(--text-caption)] font-semibold uppercase tracking-[var(--tracking-caps)] text-text-secondary">
            {group.label}
          </h3>
          {group.models.map((model) => (
            <ModelOption
              key={model.modelId}
              model={model}
              selected={model.modelId === selectedModel}
              recommended={model.modelId === defaultModelId}
              onSelect={onSelect}
            />
          ))}
        </section>
      ))}
    </>
  );
}
