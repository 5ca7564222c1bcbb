import { useState } from "react";
import { SegmentedControl, unsavedEdits } from "../../ui";
import { KnowledgeDocs, type KnowledgeDocsProps } from "./KnowledgeDocs";
import { KnowledgeFacts, type KnowledgeFactsProps } from "./KnowledgeFacts";
import { KnowledgeProfile, type KnowledgeProfileProps } from "./KnowledgeProfile";

export type KnowledgeSection = "docs" | "profile" | "facts";

const SECTIONS = [
  { value: "docs" as const, label: "Docs" },
  { value: "profile" as const, label: "Profile" },
  { value: "facts" as const, label: "Facts" },
];

export interface KnowledgeSectionsProps {
  profile: KnowledgeProfileProps;
  docs: KnowledgeDocsProps;
  facts: KnowledgeFactsProps;
  initialSection?: KnowledgeSection;
}

export function KnowledgeSections({ profile, docs, facts, initialSection = "docs" }: KnowledgeSectionsProps) {
  const [section, setSection] = useState<KnowledgeSection>(initialSection);
  // Another section takes this one's place, with any edit open in it.
  const choose = (next: KnowledgeSection) => {
    if (next !== section) void unsavedEdits.confirmLeave().then((leave) => leave && setSection(next));
  };
  return (
    <div className="space-y-4">
      <SegmentedControl aria-label="Knowledge section" options={SECTIONS} value={section} onChange={choose} />
      {section === "docs" && <KnowledgeDocs {...docs} />}
      {section === "profile" && <KnowledgeProfile {...profile} />}
      {section === "facts" && <KnowledgeFacts {...facts} />}
    </div>
  );
}
