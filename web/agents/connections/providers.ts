// Providers a connection can belong to, and how the page names and offers them.

export const PROVIDER_NAMES: Record<string, string> = {
  github: "GitHub",
  notion: "Notion",
  google: "Google Workspace",
  xero: "Xero",
  atlassian: "Atlassian (Jira + Confluence)",
  myob: "MYOB Business",
  salesforce: "Salesforce",
  microsoft: "Microsoft 365",
  slack: "Slack",
  discord: "Discord",
  mobile: "Mobile number",
};

export const CUSTOM_PROVIDER = "custom";
export const CUSTOM_OFFER_LABEL = "Custom (from GitHub manifest)";

/** Providers the add dialog offers besides "custom"; slack, discord and mobile are set up elsewhere. */
const OFFERED = ["github", "notion", "google", "xero", "atlassian", "myob", "salesforce", "microsoft"];

export const PROVIDER_DESCRIPTIONS: Record<string, string> = {
  github: "Read and write repositories, issues, and pull requests.",
  notion: "Read and write pages and databases in a Notion workspace.",
  google: "Access Gmail, Calendar, Drive, and other Google Workspace services.",
  xero: "Read and write accounting data in a Xero organisation.",
  atlassian: "Read and write across Jira and Confluence sites.",
  myob: "Read and write business records in MYOB.",
  microsoft: "Access Microsoft 365 — Outlook, Calendar, OneDrive, Teams.",
  custom: "Bring your own integration. Point at a public GitHub manifest and supply credentials.",
};

export function providerDisplayName(provider: string): string {
  return Object.hasOwn(PROVIDER_NAMES, provider) ? PROVIDER_NAMES[provider] : provider;
}

export function isOAuthReconnectable(provider: string): boolean {
  return provider !== CUSTOM_PROVIDER && provider !== "mobile";
}

export function hasProviderSubscription(provider: string): boolean {
  return provider === "mobile";
}

const usd = new Intl.NumberFormat("en-US", { style: "currency", currency: "USD", minimumFractionDigits: 2, maximumFractionDigits: 2 });

export function providerSubscriptionLabel(connection: {
  provider: string;
  providerMetadata?: Record<string, unknown> | null;
}): string | undefined {
  if (!hasProviderSubscription(connection.provider)) return undefined;
  const price = connection.providerMetadata?.totalMonthlyPrice;
  if (typeof price === "number" && Number.isFinite(price) && price > 0) {
    return `Mobile number — ${usd.format(price)}/month`;
  }
  return "Mobile number";
}

/**
 * The add dialog's catalogue for a search text: matching providers by display
 * name, with "custom" first whenever the text could be asking for it.
 */
export function offeredProviders(search: string): string[] {
  const text = search.trim().toLowerCase();
  const matches = OFFERED.filter((p) => p.includes(text) || providerDisplayName(p).toLowerCase().includes(text)).sort(
    (a, b) => providerDisplayName(a).localeCompare(providerDisplayName(b)),
  );
  const custom = text === "" || CUSTOM_PROVIDER.includes(text) || CUSTOM_OFFER_LABEL.toLowerCase().includes(text);
  return custom ? [CUSTOM_PROVIDER, ...matches] : matches;
}

export type StatusVariant = "success" | "info" | "warning" | "error" | "neutral";

const STATUS_BADGES: Record<string, { variant: StatusVariant; label: string }> = {
  active: { variant: "success", label: "Connected" },
  pending: { variant: "info", label: "Provisioning" },
  expired: { variant: "warning", label: "Token expired" },
  error: { variant: "error", label: "Error" },
  revoked: { variant: "warning", label: "Revoked" },
};

/** An unknown status shows as itself on a neutral badge. */
export function statusBadge(status: string): { variant: StatusVariant; label: string } {
  return Object.hasOwn(STATUS_BADGES, status) ? STATUS_BADGES[status] : { variant: "neutral", label: status };
}
