// The model catalogue as the pickers show it.
import { DEFAULT_MODEL_ID, type ModelCatalogEntry } from "../api";

export const MODEL_PROVIDER_ORDER = [
  "anthropic",
  "openai",
  "google",
  "deepseek",
  "mistral",
  "xai",
  "zhipu",
  "minimax",
] as const;

export const MODEL_PROVIDER_LABELS: Record<string, string> = {
  anthropic: "Anthropic",
  openai: "OpenAI",
  google: "Google",
  deepseek: "DeepSeek",
  mistral: "Mistral",
  xai: "xAI",
  zhipu: "Zhipu AI",
  minimax: "MiniMax",
};

export function formatModelPrice(price: number): string {
  return "$" + (price < 1 ? price.toFixed(2) : price.toFixed(1)) + "/M";
}

export function modelPriceLine(model: ModelCatalogEntry): string {
  return `${formatModelPrice(model.pricing?.input ?? 0)} in / ${formatModelPrice(model.pricing?.output ?? 0)} out`;
}

/** Catalogue entries a picker can show; anything else the platform sends is left out. */
export function usableModels(list: unknown): ModelCatalogEntry[] {
  if (!Array.isArray(list)) return [];
  return list.filter(
    (m): m is ModelCatalogEntry =>
      typeof m === "object" &&
      m !== null &&
      typeof (m as ModelCatalogEntry).modelId === "string" &&
      typeof (m as ModelCatalogEntry).name === "string" &&
      typeof (m as ModelCatalogEntry).provider === "string",
  );
}

/** An organisation's approved list restricts the catalogue; an empty or missing list does not. */
export function allowedModels(
  models: readonly ModelCatalogEntry[],
  approved: readonly string[] | null | undefined,
): ModelCatalogEntry[] {
  if (!approved || approved.length === 0) return [...models];
  const set = new Set(approved);
  return models.filter((m) => set.has(m.modelId));
}

export interface ProviderGroup {
  provider: string;
  label: string;
  models: ModelCatalogEntry[];
}

/** Sections in the fixed provider order, catalogue order within each; unknown providers are dropped. */
export function groupByProvider(models: readonly ModelCatalogEntry[]): ProviderGroup[] {
  return MODEL_PROVIDER_ORDER.map((provider) => ({
    provider,
    label: MODEL_PROVIDER_LABELS[provider] ?? provider,
    models: models.filter((m) => m.provider === provider),
  })).filter((group) => group.models.length > 0);
}

/**
 * The model a new agent gets: the current choice while it is allowed, none
 * when the user chose to configure it later, else the first allowed model.
 */
export function chooseModel(current: string | null, allowed: readonly ModelCatalogEntry[]): string | null {
  if (current === null) return null;
  if (allowed.some((m) => m.modelId === current)) return current;
  return allowed[0]?.modelId ?? DEFAULT_MODEL_ID;
}
