import { useEffect, useRef, useState, type ChangeEvent } from "react";
import { useGenerateAgentAvatar, useUploadAgentAvatar, type Agent } from "../../api";
import { Avatar, Button, Modal, SegmentedControl, useOnePress, errorText, ErrorMessage } from "../../ui";
import { avatarFileError } from "./rules";

export interface ProfilePictureDialogProps {
  open: boolean;
  onClose: () => void;
  agentId: string;
  agentName: string;
  currentAvatarUrl?: string | null;
  onUpdated: (agent: Agent) => void;
}

type Mode = "upload" | "generate";
const MODES = [
  { value: "upload" as const, label: "Upload" },
  { value: "generate" as const, label: "Generate with AI" },
];
const PROMPT_MAX = 1000;

export function ProfilePictureDialog({ open, onClose, agentId, agentName, currentAvatarUrl, onUpdated }: ProfilePictureDialogProps) {
  const [mode, setMode] = useState<Mode>("upload");
  const [file, setFile] = useState<File | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const [prompt, setPrompt] = useState("");
  const [localError, setLocalError] = useState<string | null>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const previewRef = useRef<string | null>(null);

  const replacePreview = (url: string | null) => {
    if (previewRef.current) URL.revokeObjectURL(previewRef.current);
    previewRef.current = url;
    setPreview(url);
  };
  useEffect(() => () => {
    if (previewRef.current) URL.revokeObjectURL(previewRef.current);
  }, []);

  const upload = useUploadAgentAvatar(agentId, { onSuccess: (agent) => finish(agent) });
  const generate = useGenerateAgentAvatar(agentId, { onSuccess: (agent) => finish(agent) });
  const working = upload.isPending || generate.isPending;
  const mutation = mode === "upload" ? upload : generate;

  const reset = () => {
    replacePreview(null);
    setFile(null);
    setPrompt("");
    setLocalError(null);
    setMode("upload");
    upload.reset();
    generate.reset();
  };
  function finish(agent: Agent) {
    onUpdated(agent);
    reset();
    onClose();
  }
  const close = () => {
    if (working) return;
    reset();
    onClose();
  };

  const choose = (e: ChangeEvent<HTMLInputElement>) => {
    const chosen = e.target.files?.[0];
    // Cleared so that choosing the same file again fires a change.
    e.target.value = "";
    if (!chosen) return;
    upload.reset();
    const error = avatarFileError(chosen);
    setLocalError(error);
    if (error) return;
    setFile(chosen);
    replacePreview(URL.createObjectURL(chosen));
  };

  const press = useOnePress();
  const submit = () => {
    if (mode === "upload" && file) press(() => upload.mutateAsync(file));
    else if (mode === "generate" && prompt.trim()) press(() => generate.mutateAsync(prompt.trim()));
  };
  const disabled = working || (mode === "upload" ? !file : !prompt.trim());
  const error = localError ?? (mutation.isError ? errorText(mutation.error, "Request failed") : null);

  return (
    <Modal
      open={open}
      onClose={close}
      size="md"
      title="Profile picture"
      subtitle="Upload an image or generate one from a prompt."
      footer={
        <>
          <Button variant="secondary" onClick={close} disabled={working}>
            Cancel
          </Button>
          <Button onClick={submit} disabled={disabled} loading={working}>
            {mode === "upload" ? (working ? "Uploading..." : "Save") : working ? "Generating..." : "Generate"}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <SegmentedControl
          aria-label="Picture source"
          options={MODES}
          value={mode}
          onChange={(next) => {
            setMode(next);
            setLocalError(null);
            upload.reset();
            generate.reset();
          }}
        />
        <Avatar name={agentName} avatarUrl={preview ?? currentAvatarUrl} size="lg" />
        {mode === "upload" ? (
          <div className="flex flex-col items-start gap-2">
            <input
              ref={inputRef}
              type="file"
              accept="image/png,image/jpeg,image/webp"
              className="hidden"
              aria-label="Image file"
              data-testid="avatar-file"
              onChange={choose}
            />
            <Button variant="secondary" onClick={() => inputRef.current?.click()}>
              Choose image
            </Button>
            <p className="text-xs text-text-muted">PNG, JPEG, or WebP · up to 5 MB</p>
          </div>
        ) : (
          <div className="flex flex-col gap-2">
            <textarea
              rows={3}
              maxLength={PROMPT_MAX}
              aria-label="Prompt"
              value={prompt}
              onChange={(e) => setPrompt(e.target.value)}
              placeholder="Describe the profile picture — e.g. 'a friendly robot mascot, flat vector, purple background'"
              className="rounded-md border border-border bg-transparent px-3 py-2 text-sm text-text-primary"
            />
            <p className="text-xs text-text-muted">Generated with AI · billed from your Zelm AI Credits.</p>
          </div>
        )}
        {error && (
          <ErrorMessage>
            {error}
          </ErrorMessage>
        )}
      </div>
    </Modal>
  );
}
