// What the agents subsystem offers the app: its pages and the pieces other
// screens reuse.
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
