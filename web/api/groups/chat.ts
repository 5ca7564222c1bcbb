import type { ApiClient } from "../client";
import { path } from "./path";
import { send } from "./send";

export interface AttachmentDescriptor {
  filename: string;
  mimeType: string;
  size: number;
}

export interface PresignedAttachment {
  uploadUrl: string;
  [key: string]: unknown;
}

export class ChatApi {
  constructor(readonly client: ApiClient) {}

  createConversation(input: Record<string, unknown>) {
    return send<unknown>(this.client, path`/chat/conversations`, { method: "POST", json: input });
  }

  listConversations() {
    return send<unknown>(this.client, path`/chat/conversations`);
  }

  getConversation(conversationId: string) {
    return send<unknown>(this.client, path`/chat/conversations/${conversationId}`);
  }

  addParticipant(conversationId: string, participant: Record<string, unknown>) {
    return send<unknown>(this.client, path`/chat/conversations/${conversationId}/participants`, {
      method: "POST",
      json: participant,
    });
  }

  removeParticipant(conversationId: string, participantId: string) {
    return send<unknown>(this.client, path`/chat/conversations/${conversationId}/participants/${participantId}`, {
      method: "DELETE",
    });
  }

  presignAttachments(files: AttachmentDescriptor[]) {
    return send<{ attachments: PresignedAttachment[] }>(this.client, path`/chat/attachments/presign`, {
      method: "POST",
      json: { files },
    });
  }
}
