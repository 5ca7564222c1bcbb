// The agent screens as the rest of the web UI sees them.
export { HomePage } from "./HomePage";
export { AgentsPage } from "./AgentsPage";
export { AgentCard, type AgentCardProps } from "./AgentCard";
export type { AgentPageState } from "./detail/useAgentViewMode";
export { PresenceBadge, type PresenceBadgeProps } from "./PresenceBadge";
export { formatLastSeen } from "./presence";
export { ModelPicker, type ModelPickerProps } from "./ModelPicker";
export { formatModelPrice, MODEL_PROVIDER_LABELS, MODEL_PROVIDER_ORDER } from "./models";
export { TemplatePreviewModal, type TemplatePreviewModalProps } from "./TemplatePreviewModal";
export type { AgentTemplate } from "./templates";
export { CreateAgentWizard, type CreateAgentWizardProps } from "./wizard/CreateAgentWizard";
export { CreateAgentPage } from "./wizard/CreateAgentPage";
export { INSTANCE_SIZES, AGENT_RUNTIMES } from "./wizard/rules";
export { useManagedAgentInclusion, useManagedAgentSlots, useAddonDiscount } from "./slots";
export { useModelCatalogue } from "./queries";
export {
  activeAddonDiscount,
  INSTANCE_SIZE_ORDER,
  countFreeManagedSlots,
  discountedPrice,
  discountLabel,
  formatShortDate,
  type AddonDiscount,
  type Inclusion,
  type ManagedCounts,
  type PlatformDiscount,
} from "./entitlement";
export {
  ConnectionsPage,
  AddConnectionDialog,
  ConnectionCard,
  ConnectionList,
  CustomConnectionDialog,
  EditConnectionDialog,
  MoveConnectionDialog,
  ProviderLogo,
  providerDisplayName,
  isOAuthReconnectable,
  hasProviderSubscription,
  providerSubscriptionLabel,
  parseExpectedCredentials,
  CredentialField,
} from "./connections";
export * from "./resources";
export * from "./integrations";
export { AgentDetailPage } from "./detail/AgentDetailPage";
export { AgentInfoDrawer, type AgentInfoDrawerProps } from "./detail/AgentInfoDrawer";
export { AgentResourceViewsProvider, type AgentResourceViews } from "./detail/resourceViews";
export { ProfilePictureDialog, type ProfilePictureDialogProps } from "./detail/ProfilePictureDialog";
export { useAgentViewMode } from "./detail/useAgentViewMode";
export { agentInfoPanelSetting } from "./detail/settings";
export { useCanManageAgent } from "./detail/queries";
export { isCardDeclineReason } from "./detail/rules";
export { ConsoleLauncher, type ConsoleLauncherProps } from "./console/ConsoleLauncher";
export { consoleHostLabel, consoleWindowLabel } from "./console/consoleLabels";
