// Files chosen in the composer become chat attachments: presigned, then
// uploaded straight to the object store, all at once.

import { sendPresigned } from "../../api";
import type { ChatAttachment, ChatAttachmentType } from "../types";

export interface PresignRequestFile {
  filename: string;
  mimeType: string;
  size: number;
}

export interface PresignedUpload {
  id: string;
  uploadUrl: string;
  downloadUrl: string;
}

export type GetPresignedUrls = (files: PresignRequestFile[]) => Promise<{ attachments: PresignedUpload[] }>;

const FALLBACK_MIME = "application/octet-stream";

export function attachmentTypeFor(mimeType: string): ChatAttachmentType {
  if (mimeType.startsWith("image/")) return "image";
  if (mimeType.startsWith("video/")) return "video";
  if (mimeType.startsWith("audio/")) return "audio";
  if (
    mimeType === "application/pdf" ||
    mimeType.includes("document") ||
    mimeType.includes("spreadsheet") ||
    mimeType.includes("presentation")
  ) {
    return "document";
  }
  return "file";
}

function mimeTypeOf(file: File): string {
  return file.type || FALLBACK_MIME;
}

/**
 * Presigns and uploads every file, in parallel. Throws on the first failure,
 * with a text that names the file; nothing is sent until all are stored.
 */
export async function uploadAttachments(
  files: readonly File[],
  getPresignedUrls: GetPresignedUrls,
): Promise<ChatAttachment[]> {
  const requests = files.map((file) => ({ filename: file.name, mimeType: mimeTypeOf(file), size: file.size }));
  const answer = await getPresignedUrls(requests);
  const slots = answer?.attachments;
  if (!Array.isArray(slots) || slots.length !== files.length) throw new Error("Failed to get upload URLs");

  await Promise.all(
    files.map(async (file, i) => {
      const status = await sendPresigned(slots[i].uploadUrl, file, [{ "Content-Type": requests[i].mimeType }]);
      if (status < 200 || status > 299) throw new Error(`Upload failed for ${file.name}: ${status}`);
    }),
  );

  return files.map((file, i) => ({
    id: slots[i].id,
    type: attachmentTypeFor(requests[i].mimeType),
    mimeType: requests[i].mimeType,
    url: slots[i].downloadUrl,
    filename: file.name,
    size: file.size,
  }));
}
