import type { SecretFilter, SecretSummary } from "../../api/groups";

export interface SecretListFilter extends SecretFilter {
  nameSearch?: string;
}

/** The filter with one input changed; an emptied input is absent from it. */
export function withFilterInput(filter: SecretListFilter, name: keyof SecretListFilter, text: string): SecretListFilter {
  const next = { ...filter };
  if (text) next[name] = text;
  else delete next[name];
  return next;
}

/** The name search runs here; the other filters went to the platform with the list query. */
export function matchingSecrets(secrets: SecretSummary[], nameSearch: string | undefined): SecretSummary[] {
  const needle = (nameSearch ?? "").trim().toLowerCase();
  return needle ? secrets.filter((secret) => secret.secretName.toLowerCase().includes(needle)) : secrets;
}

/** What the platform's list query takes from the filter. */
export function platformFilter({ category, tag, fieldKey }: SecretListFilter): SecretFilter {
  return { ...(category ? { category } : {}), ...(tag ? { tag } : {}), ...(fieldKey ? { fieldKey } : {}) };
}
