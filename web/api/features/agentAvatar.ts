import type { ApiGroups } from "../ApiGroups";
import { apiFailure, type ApiResult } from "../result";
import type { Agent } from "../types";
import type { AgentChangeOptions } from "./agentHooks";
import { agentListKeys } from "./agentHooks";
import { useActiveOrgId, useFeaturesApi } from "./FeaturesContext";
import { useInvalidatingMutation } from "./invalidatingMutation";
import { putPresigned } from "./objectStore";

const AVATAR_TYPES = new Set(["image/png", "image/jpeg", "image/webp"]);

export function isAllowedAvatarType(mimeType: string): boolean {
  return AVATAR_TYPES.has(mimeType);
}

/**
 * Presign, PUT the bytes straight to the object store, then finalize; the
 * finalized agent is the result. A refused type sends nothing.
 */
export async function uploadAgentAvatar(api: ApiGroups, agentId: string, file: Blob): Promise<ApiResult<Agent>> {
  if (!isAllowedAvatarType(file.type)) return apiFailure("Avatar must be a PNG, JPEG, or WebP image");
  const slot = await api.agents.presignAgentAvatar(agentId, { mimeType: file.type, size: file.size });
  if (!slot.ok) return slot;
  // The store signed the content type into the URL, so it must match exactly.
  await putPresigned(slot.data.uploadUrl, file, [{ "Content-Type": file.type }], "Avatar upload failed");
  return api.agents.finalizeAgentAvatar(agentId, slot.data.s3Key);
}

export function useUploadAgentAvatar(agentId: string, options: AgentChangeOptions = {}) {
  const api = useFeaturesApi();
  const org = useActiveOrgId();
  return useInvalidatingMutation<Agent, Blob>({
    mutationFn: (file) => uploadAgentAvatar(api, agentId, file),
    invalidates: () => agentListKeys(org),
    onSuccess: (agent) => options.onSuccess?.(agent),
  });
}
