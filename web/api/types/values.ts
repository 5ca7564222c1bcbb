export const AGENT_ROLES = [
  "assistant",
  "creative",
  "support",
  "developer",
  "educator",
  "sales",
  "analyst",
  "moderator",
  "companion",
  "custom",
] as const;
export type AgentRole = (typeof AGENT_ROLES)[number];

export const SECRET_FIELD_TYPES = ["text", "email", "url", "phone", "date", "number", "json"] as const;
export type SecretFieldType = (typeof SECRET_FIELD_TYPES)[number];

export const SECRET_CATEGORIES = [
  "login",
  "api_key",
  "database",
  "ssh_key",
  "certificate",
  "secure_note",
  "credit_card",
  "identity",
  "wifi",
  "other",
] as const;
export type SecretCategory = (typeof SECRET_CATEGORIES)[number];

/** "zelm" is the platform's own integration. */
export const BUILTIN_INTEGRATION_IDS = ["zelm"] as const;

/** Built-in integrations kept out of the registry list: every built-in but the platform's own. */
export const REGISTRY_HIDDEN_INTEGRATION_IDS: readonly string[] = BUILTIN_INTEGRATION_IDS.filter((id) => id !== "zelm");
