import { Library } from "lucide-react";
import { useActiveOrgId } from "../../api";
import { PageHeader } from "../../ui";
import { KnowledgePanel } from "./KnowledgePanel";

/** The organisation's knowledge; the personal workspace keeps its own under "personal". */
export function KnowledgePage() {
  const orgId = useActiveOrgId();
  return (
    <div className="space-y-6 p-8">
      <div className="flex items-start gap-4">
        <div className="flex h-11 w-11 shrink-0 items-center justify-center rounded-xl bg-[var(--theme-accent-soft)] text-accent">
          <Library className="h-5 w-5" aria-hidden="true" />
        </div>
        <PageHeader
          as="h1"
          title="Knowledge"
          description="Shared docs and profile for your organization — readable and editable by humans and agents."
        />
      </div>
      <KnowledgePanel scope="org" scopeId={orgId ?? "personal"} />
    </div>
  );
}
