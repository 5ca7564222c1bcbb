import { BADGE_TEXT } from "../files/badgeText";
import { Bot, Clock, GitCompare, RotateCcw, User } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { KnowledgeRevision } from "../../api/groups/knowledge";
import { Badge, Button, cn, useOnePress, errorText, ErrorMessage, formatDateTime, readDate } from "../../ui";
import { formatBytes } from "../files/formatBytes";
import { SkeletonStatus } from "../files/Skeletons";
import { toggleCompare } from "./compareSelection";

export interface RevisionHistoryProps {
  revisions: readonly KnowledgeRevision[];
  loading: boolean;
  /** Why the list could not be loaded, when it could not. */
  error?: string | null;
  onRestore: (versionId: string) => Promise<unknown>;
  renderDiff: (older: KnowledgeRevision, newer: KnowledgeRevision) => ReactNode;
}

type RestoreOutcome = { ok: true } | { ok: false; message: string };

export function RevisionHistory({ revisions, loading, error, onRestore, renderDiff }: RevisionHistoryProps) {
  const [selected, setSelected] = useState<string[]>([]);
  const [confirming, setConfirming] = useState<string | null>(null);
  const [restoring, setRestoring] = useState<string | null>(null);
  const [outcome, setOutcome] = useState<RestoreOutcome | null>(null);
  const press = useOnePress();

  if (loading) return <SkeletonStatus label="Loading revision history" heights={["h-16", "h-16", "h-16"]} />;
  if (error) return <ErrorMessage>{error}</ErrorMessage>;
  if (revisions.length === 0) return <p className="text-sm text-text-secondary">No revision history yet.</p>;

  const restore = (versionId: string) =>
    press(async () => {
      setConfirming(null);
      setRestoring(versionId);
      setOutcome(null);
      try {
        await onRestore(versionId);
        setOutcome({ ok: true });
      } catch (e) {
        setOutcome({ ok: false, message: errorText(e, "Restore failed") });
      } finally {
        setRestoring(null);
      }
    });

  const pair = selected
    .map((id) => revisions.find((r) => r.s3VersionId === id))
    .filter((r): r is KnowledgeRevision => r !== undefined)
    .sort((a, b) => (readDate(a.createdAt)?.getTime() ?? 0) - (readDate(b.createdAt)?.getTime() ?? 0));

  return (
    <div className="space-y-3">
      <p className="text-xs text-text-secondary">
        {selected.length < 2 ? `Select two revisions to compare (${selected.length}/2).` : "Comparing the two selected revisions."}
      </p>
      {outcome && (
        <p role={outcome.ok ? "status" : "alert"} className={cn("text-sm", outcome.ok ? "text-success" : "text-danger")}>
          {outcome.ok ? "Revision restored." : outcome.message}
        </p>
      )}
      <ul className="space-y-2">
        {revisions.map((r) => {
          const isSelected = selected.includes(r.s3VersionId);
          const agent = r.authorKind === "agent";
          return (
            <li
              key={r.revisionId}
              data-testid="revision"
              className={cn("rounded-lg border p-3", isSelected ? "border-accent ring-1 ring-accent" : "border-border")}
            >
              <div className="flex flex-wrap items-center gap-2 text-xs">
                <Badge variant={agent ? "info" : "neutral"} className={BADGE_TEXT}>
                  {agent ? <Bot className="h-3 w-3" aria-hidden="true" /> : <User className="h-3 w-3" aria-hidden="true" />}
                  {r.authorKind}
                </Badge>
                <span className="max-w-[12rem] truncate font-mono text-text-secondary">{r.author}</span>
                <span className="text-text-secondary">{formatDateTime(r.createdAt)}</span>
                <span className="text-text-secondary">{formatBytes(r.byteSize)}</span>
                <div className="ml-auto flex items-center gap-1">
                  <Button size="sm" variant={isSelected ? "secondary" : "ghost"} aria-pressed={isSelected} onClick={() => setSelected((s) => toggleCompare(s, r.s3VersionId))}>
                    <GitCompare className="h-3.5 w-3.5" aria-hidden="true" /> {isSelected ? "Selected" : "Compare"}
                  </Button>
                  {confirming === r.s3VersionId ? (
                    <>
                      <Button size="sm" variant="danger" onClick={() => restore(r.s3VersionId)}>
                        Confirm
                      </Button>
                      <Button size="sm" variant="ghost" onClick={() => setConfirming(null)}>
                        Cancel
                      </Button>
                    </>
                  ) : (
                    <Button size="sm" variant="ghost" loading={restoring === r.s3VersionId} onClick={() => setConfirming(r.s3VersionId)}>
                      <RotateCcw className="h-3.5 w-3.5" aria-hidden="true" /> Restore
                    </Button>
                  )}
                </div>
              </div>
              <p className={cn("mt-1 text-sm", r.message ? "text-text-secondary" : "italic text-text-secondary")}>{r.message || "No message"}</p>
            </li>
          );
        })}
      </ul>
      {pair.length === 2 && (
        <section className="space-y-2">
          <h3 className="flex items-center gap-1.5 text-sm font-medium text-text-primary">
            <Clock className="h-3.5 w-3.5" aria-hidden="true" /> Diff (oldest → newest)
          </h3>
          {renderDiff(pair[0], pair[1])}
        </section>
      )}
    </div>
  );
}
