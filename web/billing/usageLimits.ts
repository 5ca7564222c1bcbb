import type { UsageLimit } from "../api/groups/balance";
import type { BadgeVariant } from "../ui/Badge";
import { formatUsd } from "./money";

export type CapField = "limitPerHourUsd" | "limitPerDayUsd" | "limitPerWeekUsd" | "limitPerMonthUsd" | "limitPerYearUsd";

export const USAGE_LIMIT_CAPS: readonly { field: CapField; label: string; suffix: string }[] = [
  { field: "limitPerHourUsd", label: "Hourly ($)", suffix: "/hr" },
  { field: "limitPerDayUsd", label: "Daily ($)", suffix: "/day" },
  { field: "limitPerWeekUsd", label: "Weekly ($)", suffix: "/wk" },
  { field: "limitPerMonthUsd", label: "Monthly ($)", suffix: "/mo" },
  { field: "limitPerYearUsd", label: "Yearly ($)", suffix: "/yr" },
];

export type LimitScopeType = "tenant" | "agent" | "team" | "project";

export const SCOPE_CHOICES: readonly { value: LimitScopeType; label: string }[] = [
  { value: "tenant", label: "All Agents (Tenant)" },
  { value: "agent", label: "Agent" },
  { value: "team", label: "Team" },
  { value: "project", label: "Project" },
];

const FILTERS = ["serviceType", "provider", "product"] as const;

export function scopeBadge(scopeType: string): { label: string; variant: BadgeVariant } {
  if (scopeType === "agent") return { label: "Agent", variant: "info" };
  if (scopeType === "team") return { label: "Team", variant: "info" };
  if (scopeType === "project") return { label: "Project", variant: "info" };
  return { label: "All Agents", variant: "success" };
}

export function limitFilterText(limit: UsageLimit): string {
  const present = FILTERS.map((f) => limit[f]).filter((v): v is string => typeof v === "string" && v !== "");
  return present.length > 0 ? present.join(" / ") : "All services";
}

export function capChips(limit: UsageLimit): string[] {
  return USAGE_LIMIT_CAPS.flatMap(({ field, suffix }) => {
    const value = limit[field];
    return typeof value === "number" && value > 0 ? [formatUsd(value) + suffix] : [];
  });
}

export interface UsageLimitForm {
  scopeType: string;
  scopeId: string;
  serviceType: string;
  provider: string;
  product: string;
  caps: Record<CapField, string>;
}

export function usageLimitForm(limit: UsageLimit | undefined, scopeType?: string, scopeId?: string): UsageLimitForm {
  const caps = Object.fromEntries(
    USAGE_LIMIT_CAPS.map(({ field }) => [field, typeof limit?.[field] === "number" ? String(limit[field]) : ""]),
  ) as Record<CapField, string>;
  return {
    scopeType: limit?.scopeType ?? scopeType ?? "tenant",
    scopeId: limit?.scopeId ?? scopeId ?? "",
    serviceType: limit?.serviceType ?? "",
    provider: limit?.provider ?? "",
    product: limit?.product ?? "",
    caps,
  };
}

export const hasFilters = (limit: UsageLimit | undefined) => FILTERS.some((f) => !!limit?.[f]);

/** Only the caps that were filled; an emptied cap is left out so the platform keeps its stored value. */
export function filledCaps(form: UsageLimitForm): Partial<Record<CapField, number>> {
  const caps: Partial<Record<CapField, number>> = {};
  for (const { field } of USAGE_LIMIT_CAPS) {
    const text = form.caps[field].trim();
    if (text !== "") caps[field] = Number.parseFloat(text);
  }
  return caps;
}

function filledFilters(form: UsageLimitForm): Partial<Record<(typeof FILTERS)[number], string>> {
  return Object.fromEntries(FILTERS.filter((f) => form[f].trim() !== "").map((f) => [f, form[f].trim()]));
}

/** What the form can save, or null while it lacks a cap or a scope id. */
export function usageLimitPayload(form: UsageLimitForm, editing: boolean): Record<string, unknown> | null {
  const caps = filledCaps(form);
  if (Object.keys(caps).length === 0) return null;
  if (editing) return { ...caps, ...filledFilters(form) };
  if (form.scopeType !== "tenant" && form.scopeId === "") return null;
  return {
    scopeType: form.scopeType,
    ...(form.scopeId !== "" ? { scopeId: form.scopeId } : {}),
    ...filledFilters(form),
    ...caps,
  };
}
