import { useEffect, useState, useSyncExternalStore } from "react";
import { AGENT_ROLES, type ApiResult } from "../../api";
import { Avatar, Badge, Button, cn, Input, Skeleton, ErrorMessage } from "../../ui";
import { TemplateBrowser, type BrowseRequest } from "../templateBrowser";
import { TemplatePreviewModal } from "../TemplatePreviewModal";
import { capitalise, parseTemplatePage, templateTitle, type AgentTemplate } from "../templates";
import { Caption, StepFrame } from "./StepFrame";

export interface TemplateStepProps {
  selectedTemplateKey: string | null;
  onChange: (key: string | null, name: string | null) => void;
  onNext: () => void;
  onBack: () => void;
  listTemplates: () => Promise<ApiResult<unknown>>;
  browse: BrowseRequest;
}

function useTemplateBrowser(browse: BrowseRequest) {
  const [browser] = useState(() => new TemplateBrowser(browse));
  useEffect(() => {
    browser.start();
    return () => browser.dispose();
  }, [browser]);
  return [browser, useSyncExternalStore(browser.subscribe, browser.getSnapshot)] as const;
}

/** The user's own templates, asked once when the step mounts; a failure shows none. */
function useMyTemplates(listTemplates: TemplateStepProps["listTemplates"]): AgentTemplate[] {
  const [mine, setMine] = useState<AgentTemplate[]>([]);
  const [request] = useState(() => listTemplates);
  useEffect(() => {
    let live = true;
    request().then(
      (result) => {
        if (live && result.ok) setMine(parseTemplatePage(result.data).templates);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [request]);
  return mine;
}

export function TemplateStep({ selectedTemplateKey, onChange, onNext, onBack, listTemplates, browse }: TemplateStepProps) {
  const [browser, state] = useTemplateBrowser(browse);
  const mine = useMyTemplates(listTemplates);
  const [preview, setPreview] = useState<AgentTemplate | null>(null);
  const [previewOpen, setPreviewOpen] = useState(false);
  const mineKeys = new Set(mine.map((t) => t.templateKey));
  const browsed = state.templates.filter((t) => !mineKeys.has(t.templateKey));
  const filtered = state.search !== "" || state.category !== null;
  const open = (template: AgentTemplate) => {
    setPreview(template);
    setPreviewOpen(true);
  };

  return (
    <StepFrame
      title="Choose a template"
      lead="Design your agent with AI, pick an existing template, or skip to configure later."
      footer={
        <>
          <Button variant="secondary" onClick={onBack}>
            Back
          </Button>
          {selectedTemplateKey ? (
            <Button onClick={onNext}>Continue</Button>
          ) : (
            <Button
              variant="secondary"
              onClick={() => {
                onChange(null, null);
                onNext();
              }}
            >
              Skip
            </Button>
          )}
        </>
      }
    >
      {mine.length > 0 && (
        <div className="flex flex-col gap-2">
          <Caption>My Templates</Caption>
          <TemplateGrid templates={mine} selectedKey={selectedTemplateKey} onOpen={open} />
        </div>
      )}
      <div className="flex flex-col gap-3">
        <Caption>Browse Templates</Caption>
        <Input
          aria-label="Search templates"
          type="search"
          placeholder="Search templates..."
          value={state.search}
          onChange={(event) => browser.setSearch(event.target.value)}
        />
        <div className="flex flex-wrap gap-1.5" role="group" aria-label="Categories">
          <CategoryChip active={state.category === null} onClick={() => browser.toggleCategory(null)}>
            All
          </CategoryChip>
          {AGENT_ROLES.map((role) => (
            <CategoryChip key={role} active={state.category === role} onClick={() => browser.toggleCategory(role)}>
              {capitalise(role)}
            </CategoryChip>
          ))}
        </div>
        {state.loading && browsed.length === 0 ? (
          <div role="status" aria-label="Loading templates" className="grid gap-3 sm:grid-cols-2">
            {Array.from({ length: 6 }, (_, i) => (
              <Skeleton key={i} height="h-24" radius="rounded-xl" />
            ))}
          </div>
        ) : state.error ? (
          <ErrorMessage variant="box">{`Couldn't load templates: ${state.error}`}</ErrorMessage>
        ) : browsed.length === 0 ? (
          <p role="status" className="py-6 text-center text-sm text-text-secondary">
            {filtered ? "No templates match your filters." : "No templates available yet."}
          </p>
        ) : (
          <div className="max-h-[35vh] overflow-y-auto pr-1" aria-busy={state.loading || undefined}>
            <TemplateGrid templates={browsed} selectedKey={selectedTemplateKey} onOpen={open} />
          </div>
        )}
        {state.moreError && <ErrorMessage variant="box">{state.moreError}</ErrorMessage>}
        {state.cursor && !state.error && (
          <Button variant="ghost" size="sm" loading={state.loadingMore} onClick={() => void browser.loadMore()} className="self-center">
            Load more
          </Button>
        )}
      </div>
      <TemplatePreviewModal
        open={previewOpen}
        template={preview}
        onClose={() => setPreviewOpen(false)}
        onConfirm={(template) => {
          onChange(template.templateKey, template.name ?? null);
          setPreviewOpen(false);
        }}
      />
    </StepFrame>
  );
}

function CategoryChip({ active, onClick, children }: { active: boolean; onClick: () => void; children: string }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={cn(
        "rounded-full border px-3 py-1 text-xs transition-colors",
        active ? "border-accent bg-[var(--theme-accent-soft)] text-text-primary" : "border-border text-text-secondary hover:text-text-primary",
      )}
    >
      {children}
    </button>
  );
}

function TemplateGrid({
  templates,
  selectedKey,
  onOpen,
}: {
  templates: readonly AgentTemplate[];
  selectedKey: string | null;
  onOpen: (template: AgentTemplate) => void;
}) {
  return (
    <ul className="grid gap-3 sm:grid-cols-2">
      {templates.map((template) => (
        <li key={template.templateKey}>
          <button
            type="button"
            aria-pressed={template.templateKey === selectedKey}
            onClick={() => onOpen(template)}
            data-template-key={template.templateKey}
            className={cn(
              "flex h-full w-full items-start gap-3 rounded-xl border p-3 text-left transition-colors",
              template.templateKey === selectedKey
                ? "border-accent bg-[var(--theme-accent-soft)]"
                : "border-border hover:border-border-hover hover:bg-[var(--theme-glass-bg-hover)]",
            )}
          >
            <Avatar name={templateTitle(template)} avatarUrl={template.agentConfig?.avatarUrl} size="sm" />
            <span className="min-w-0 flex-1">
              <span className="flex items-center gap-2">
                <span className="truncate text-sm font-medium text-text-primary">{templateTitle(template)}</span>
                {template.category && <Badge variant="info">{template.category}</Badge>}
              </span>
              {template.description && (
                <span className="mt-0.5 line-clamp-2 block text-xs text-text-secondary">{template.description}</span>
              )}
            </span>
          </button>
        </li>
      ))}
    </ul>
  );
}
