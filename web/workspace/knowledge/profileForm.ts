import type { KnowledgeProfile } from "../../api/groups/knowledge";

export interface ProfileLink {
  label: string;
  url: string;
}

export interface ProfileForm {
  about: string;
  description: string;
  links: ProfileLink[];
}

export function profileToForm(profile: KnowledgeProfile | null | undefined): ProfileForm {
  return {
    about: profile?.about ?? "",
    description: profile?.description ?? "",
    links: (profile?.links ?? []).map((l) => ({ label: l.label ?? "", url: l.url ?? "" })),
  };
}

/** What a save sends: trimmed texts, and only links with both a label and a URL (kept as typed). */
export function formToSave(form: ProfileForm): ProfileForm {
  return {
    about: form.about.trim(),
    description: form.description.trim(),
    links: form.links.filter((l) => l.label.trim() !== "" && l.url.trim() !== ""),
  };
}

/** Only plain or secure web links are followed from a profile. */
export const isWebLink = (url: string): boolean => /^https?:\/\//i.test(url);

export function hasProfileContent(profile: KnowledgeProfile | null | undefined): boolean {
  return Boolean(profile?.about || profile?.description || (profile?.links?.length ?? 0) > 0);
}

/** New documents are Markdown: ".md" is added unless the name has it. */
export function newDocPath(name: string): string {
  const trimmed = name.trim();
  return trimmed.endsWith(".md") ? trimmed : `${trimmed}.md`;
}

export const isMarkdownPath = (path: string): boolean => path.endsWith(".md");
