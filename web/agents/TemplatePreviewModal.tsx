import { FileText, Mic } from "lucide-react";
import { Avatar, Badge, Button, Modal } from "../ui";
import { installsAs, templateMetaParts, templateTitle, type AgentTemplate } from "./templates";

export interface TemplatePreviewModalProps {
  open: boolean;
  onClose: () => void;
  template: AgentTemplate | null;
  onConfirm: (template: AgentTemplate) => void;
}

export function TemplatePreviewModal({ open, onClose, template, onConfirm }: TemplatePreviewModalProps) {
  const shown = template;
  const meta = shown ? templateMetaParts(shown) : [];
  const alias = shown ? installsAs(shown) : null;
  const tags = Array.isArray(shown?.tags) ? shown.tags.filter((t) => typeof t === "string") : [];
  const files = Array.isArray(shown?.personaFiles) ? shown.personaFiles.filter((f) => typeof f === "string") : [];

  return (
    <Modal
      open={open && template !== null}
      onClose={onClose}
      size="lg"
      title={shown ? templateTitle(shown) : undefined}
      footer={
        <>
          <Button variant="secondary" onClick={onClose}>
            Cancel
          </Button>
          <Button onClick={() => shown && onConfirm(shown)}>Use this template</Button>
        </>
      }
    >
      {shown && (
        <div className="flex flex-col gap-5">
          <div className="glass-card flex items-start gap-4 p-4">
            <Avatar name={templateTitle(shown)} avatarUrl={shown.agentConfig?.avatarUrl} size="lg" />
            <div className="min-w-0 flex-1">
              <h3 className="text-lg font-semibold text-text-primary">{templateTitle(shown)}</h3>
              {alias && <p className="text-sm text-text-secondary">{`Installs as “${alias}”`}</p>}
              {(shown.category || tags.length > 0) && (
                <div className="mt-2 flex flex-wrap gap-1.5">
                  {shown.category && <Badge variant="info">{shown.category}</Badge>}
                  {tags.map((tag) => (
                    <Badge key={tag}>{tag}</Badge>
                  ))}
                </div>
              )}
            </div>
            <span className="hidden shrink-0 items-center gap-1.5 rounded-full border border-border px-2.5 py-1 text-xs text-text-secondary md:inline-flex">
              <Mic size={12} aria-hidden="true" />
              {shown.agentConfig?.voiceId ? "Custom voice" : "Default voice"}
            </span>
          </div>
          {meta.length > 0 && <p className="text-xs text-text-secondary">{meta.join(" · ")}</p>}
          {shown.description && <p className="text-sm text-text-secondary">{shown.description}</p>}
          <section aria-label="Persona and identity">
            <h4 className="text-[length:var(--text-caption)] font-semibold uppercase tracking-[var(--tracking-caps)] text-text-secondary">
              Persona &amp; identity
            </h4>
            {files.length > 0 && (
              <ul className="mt-2 flex flex-col gap-1">
                {files.map((file) => (
                  <li key={file} className="flex items-center gap-2 text-sm text-text-secondary">
                    <FileText size={14} aria-hidden="true" />
                    {file}
                  </li>
                ))}
              </ul>
            )}
          </section>
        </div>
      )}
    </Modal>
  );
}
