export { AgentFilesTab, AgentFileBrowser, type AgentFilesTabProps } from "./AgentFilesTab";
export { AgentSecretsTab, AgentSecretEditorPanel, type AgentSecretsTabProps } from "./AgentSecretsTab";
export { AgentMemoryTab } from "./AgentMemoryTab";
export { AgentAccessTab } from "./AgentAccessTab";
export { isIntegrationActive, revokeQuestion } from "./rules";
