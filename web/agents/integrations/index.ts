export { AgentIntegrationsTab, type AgentIntegrationsTabProps } from "./AgentIntegrationsTab";
export { IntegrationConfigForm, type IntegrationConfigFormProps } from "./IntegrationConfigForm";
export { IntegrationCatalogCard, type IntegrationCatalogCardProps } from "./IntegrationCatalogCard";
export { InstalledIntegrationRow, type InstalledIntegrationRowProps } from "./InstalledIntegrationRow";
export { IntegrationIcon, IntegrationStatusBadge, PricingBadge } from "./IntegrationBadges";
export {
  configToFormValues,
  formValuesToConfig,
  integrationDisplayState,
  integrationStatusInfo,
  isInstallStale,
  isNewerVersion,
} from "./integrationRules";
