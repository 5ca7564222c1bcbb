import { Pencil, Plus, X } from "lucide-react";
import { useState, type MouseEvent } from "react";
import type { KnowledgeProfile as Profile } from "../../api/groups/knowledge";
import { openExternalUrl } from "../../native";
import { Button, Card, Input, errorText, ErrorMessage, useOnePress, useUnsavedEdit } from "../../ui";
import { SkeletonStatus } from "../files/Skeletons";
import { KnowledgeMarkdown } from "./KnowledgeMarkdown";
import { formToSave, hasProfileContent, isWebLink, profileToForm, type ProfileForm } from "./profileForm";

export interface KnowledgeProfileProps {
  profile?: Profile | null;
  loading: boolean;
  /** Why the profile could not be loaded; no editing is offered then. */
  error?: string | null;
  /** Reads the profile again after a failed load. */
  onRetry?: () => unknown;
  saving: boolean;
  onSave: (profile: ProfileForm) => Promise<unknown>;
}

const openOutside = (url: string) => (event: MouseEvent<HTMLAnchorElement>) => {
  event.preventDefault();
  openExternalUrl(url).catch((e: unknown) => console.warn("[knowledge] could not open link", e));
};

function ProfileLinks({ links }: { links: ProfileForm["links"] }) {
  return (
    <div className="space-y-1">
      <h3 className="text-xs font-semibold tracking-wide text-text-secondary uppercase">Links</h3>
      <ul className="space-y-1 text-sm">
        {links.map((link, i) => (
          <li key={i}>
            {isWebLink(link.url) ? (
              <a href={link.url} target="_blank" rel="noopener noreferrer" onClick={openOutside(link.url)} className="text-text-primary underline decoration-accent">
                {link.label || link.url}
              </a>
            ) : (
              <span className="text-text-secondary">{link.label || link.url}</span>
            )}
          </li>
        ))}
      </ul>
    </div>
  );
}

export function KnowledgeProfile({ profile, loading, error, onRetry, saving, onSave }: KnowledgeProfileProps) {
  const [form, setForm] = useState<ProfileForm | null>(null);
  // The form as Edit opened it: only a change from it is unsaved.
  const [openedForm, setOpenedForm] = useState<ProfileForm | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const press = useOnePress();
  const stopEditing = () => {
    setForm(null);
    setSaveError(null);
  };
  const unsaved = useUnsavedEdit(form !== null && JSON.stringify(form) !== JSON.stringify(openedForm), "the profile", stopEditing);

  if (loading) {
    return (
      <Card>
        <SkeletonStatus label="Loading profile" heights={["h-5", "h-4", "h-4"]} />
      </Card>
    );
  }

  if (form) {
    const setLink = (index: number, change: Partial<ProfileForm["links"][number]>) =>
      setForm({ ...form, links: form.links.map((l, i) => (i === index ? { ...l, ...change } : l)) });
    const save = () =>
      press(async () => {
        setSaveError(null);
        try {
          await onSave(formToSave(form));
          setForm(null);
        } catch (e) {
          setSaveError(errorText(e, "Save failed"));
        }
      });
    return (
      <Card className="space-y-4">
        <label className="block space-y-1.5 text-sm text-text-secondary">
          <span>About (markdown)</span>
          <textarea
            rows={8}
            spellCheck={false}
            placeholder="What is this org / team / project? Markdown supported."
            value={form.about}
            onChange={(e) => setForm({ ...form, about: e.target.value })}
            className="w-full rounded-lg border border-border bg-transparent p-3 font-mono text-sm text-text-primary focus:border-accent focus:outline-none"
          />
        </label>
        <Input label="Short description" placeholder="One-line summary" value={form.description} onChange={(e) => setForm({ ...form, description: e.target.value })} />
        <div className="space-y-2">
          <div className="flex items-center justify-between">
            <span className="text-sm text-text-secondary">Key links</span>
            <Button size="sm" variant="ghost" onClick={() => setForm({ ...form, links: [...form.links, { label: "", url: "" }] })}>
              <Plus className="h-3.5 w-3.5" aria-hidden="true" /> Add link
            </Button>
          </div>
          {form.links.length === 0 ? (
            <p className="text-sm text-text-secondary">No links yet.</p>
          ) : (
            form.links.map((link, i) => (
              <div key={i} className="flex items-end gap-2">
                <Input label={i === 0 ? "Label" : undefined} aria-label={i === 0 ? undefined : "Label"} placeholder="Docs" value={link.label} onChange={(e) => setLink(i, { label: e.target.value })} />
                <Input label={i === 0 ? "URL" : undefined} aria-label={i === 0 ? undefined : "URL"} placeholder="https://…" value={link.url} onChange={(e) => setLink(i, { url: e.target.value })} />
                <Button size="sm" variant="ghost" aria-label="Remove link" onClick={() => setForm({ ...form, links: form.links.filter((_, j) => j !== i) })}>
                  <X className="h-3.5 w-3.5" aria-hidden="true" />
                </Button>
              </div>
            ))
          )}
        </div>
        {saveError && <ErrorMessage>{saveError}</ErrorMessage>}
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={stopEditing}>
            Cancel
          </Button>
          <Button onClick={save} loading={saving}>
            Save profile
          </Button>
        </div>
        {unsaved.dialog}
      </Card>
    );
  }

  const links = profile?.links ?? [];
  return (
    <Card className="space-y-3">
      <div className="flex items-start gap-2">
        <div className="min-w-0 flex-1">
          <h2 className="text-sm font-semibold text-text-primary">Profile</h2>
          {profile?.description && <p className="text-sm text-text-secondary">{profile.description}</p>}
        </div>
        {/* Offered only over a profile that loaded: editing a failed load would save blanks over the real one. */}
        {!error && (
          <Button
            size="sm"
            variant="ghost"
            onClick={() => {
              const opened = profileToForm(profile);
              setOpenedForm(opened);
              setForm(opened);
            }}
          >
            <Pencil className="h-3.5 w-3.5" aria-hidden="true" /> Edit
          </Button>
        )}
      </div>
      {error ? (
        <ErrorMessage onRetry={onRetry}>{error}</ErrorMessage>
      ) : hasProfileContent(profile) ? (
        <>
          {profile?.about && <KnowledgeMarkdown text={profile.about} />}
          {links.length > 0 && <ProfileLinks links={links} />}
        </>
      ) : (
        <p className="text-sm text-text-secondary">
          No profile yet. Add an &quot;about&quot;, a description, and key links to help agents understand this resource.
        </p>
      )}
    </Card>
  );
}
