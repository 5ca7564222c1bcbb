import { BADGE_TEXT } from "../files/badgeText";
import { Bot, Pencil, Plus, Trash2 } from "lucide-react";
import { useState } from "react";
import type { ScopeFact } from "../../api/groups/knowledge";
import { Badge, Button, Card, IconButton, errorText, ErrorMessage, useOnePress } from "../../ui";
import { SkeletonStatus } from "../files/Skeletons";

export interface KnowledgeFactsProps {
  scope: string;
  facts: readonly ScopeFact[];
  loading: boolean;
  /** Why the facts could not be loaded, when they could not. */
  error?: string | null;
  /** Reads the facts again after a failed load. */
  onRetry?: () => unknown;
  onCreate: (text: string) => Promise<unknown>;
  onUpdate: (factId: string, text: string) => Promise<unknown>;
  onDelete: (factId: string) => Promise<unknown>;
}

const TEXTAREA = "w-full rounded-lg border border-border bg-transparent p-3 text-sm text-text-primary focus:border-accent focus:outline-none";

/** Runs one write at a time, then `done` if it worked, and keeps its failure text for the place the user acted. */
function useWrite() {
  const [busy, setBusy] = useState<string | null>(null);
  const [failure, setFailure] = useState<{ at: string; message: string } | null>(null);
  const press = useOnePress();
  const run = (at: string, write: () => Promise<unknown>, fallback: string, done: () => void) =>
    press(async () => {
      setBusy(at);
      setFailure(null);
      try {
        await write();
        done();
      } catch (e) {
        setFailure({ at, message: errorText(e, fallback) });
      } finally {
        setBusy(null);
      }
    });
  const errorAt = (at: string) =>
    failure?.at === at ? <ErrorMessage>{failure.message}</ErrorMessage> : null;
  return { busy, run, errorAt, clear: () => setFailure(null) };
}

export function KnowledgeFacts({ scope, facts, loading, error, onRetry, onCreate, onUpdate, onDelete }: KnowledgeFactsProps) {
  const [text, setText] = useState("");
  const [editing, setEditing] = useState<{ factId: string; text: string } | null>(null);
  const [confirming, setConfirming] = useState<string | null>(null);
  const write = useWrite();

  if (loading) return <SkeletonStatus label="Loading facts" heights={["h-16", "h-16", "h-16", "h-16"]} className="space-y-3" />;

  const add = () => write.run("new", () => onCreate(text.trim()), "Could not add the fact", () => setText(""));
  const save = () => {
    if (editing) write.run(`edit:${editing.factId}`, () => onUpdate(editing.factId, editing.text.trim()), "Could not save the fact", () => setEditing(null));
  };
  const remove = (factId: string) => write.run(`delete:${factId}`, () => onDelete(factId), "Could not delete the fact", () => setConfirming(null));

  return (
    <div className="space-y-3">
      <Card className="space-y-3">
        <label className="block space-y-1.5">
          <span className="text-sm font-medium text-text-primary">Add a fact</span>
          <textarea
            rows={3}
            placeholder={`A crisp, deliberately-published statement about this ${scope}. Both humans and agents can rely on it.`}
            value={text}
            onChange={(e) => setText(e.target.value)}
            className={TEXTAREA}
          />
        </label>
        {write.errorAt("new")}
        <div className="flex justify-end">
          <Button size="sm" disabled={text.trim() === ""} loading={write.busy === "new"} onClick={add}>
            <Plus className="h-3.5 w-3.5" aria-hidden="true" /> Add fact
          </Button>
        </div>
      </Card>
      {error ? (
        <Card>
          <ErrorMessage onRetry={onRetry}>{error}</ErrorMessage>
        </Card>
      ) : facts.length === 0 ? (
        <Card>
          <p className="text-sm text-text-secondary">
            No facts yet. Add one above to give agents crisp, reliable statements about this resource.
          </p>
        </Card>
      ) : (
        facts.map((fact) => (
          <Card key={fact.factId} className="space-y-2" data-testid="fact">
            {editing?.factId === fact.factId ? (
              <>
                <textarea aria-label="Fact text" rows={3} value={editing.text} onChange={(e) => setEditing({ ...editing, text: e.target.value })} className={TEXTAREA} />
                {write.errorAt(`edit:${fact.factId}`)}
                <div className="flex justify-end gap-2">
                  <Button size="sm" variant="ghost" onClick={() => { setEditing(null); write.clear(); }}>
                    Cancel
                  </Button>
                  <Button size="sm" disabled={editing.text.trim() === ""} loading={write.busy === `edit:${fact.factId}`} onClick={save}>
                    Save
                  </Button>
                </div>
              </>
            ) : (
              <>
                <div className="flex items-start gap-2">
                  <p className="min-w-0 flex-1 text-sm whitespace-pre-wrap text-text-primary">{fact.text}</p>
                  <IconButton size="sm" aria-label="Edit fact" onClick={() => { setEditing({ factId: fact.factId, text: fact.text }); setConfirming(null); write.clear(); }}>
                    <Pencil className="h-3.5 w-3.5" aria-hidden="true" />
                  </IconButton>
                  <IconButton size="sm" aria-label="Delete fact" onClick={() => { setConfirming(fact.factId); write.clear(); }}>
                    <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
                  </IconButton>
                </div>
                {fact.sourceType === "agent" && (
                  <Badge variant="info" className={BADGE_TEXT}>
                    <Bot className="h-3 w-3" aria-hidden="true" /> Published by an agent
                  </Badge>
                )}
                {confirming === fact.factId && (
                  <>
                    {write.errorAt(`delete:${fact.factId}`)}
                    <div className="flex justify-end gap-2">
                      <Button size="sm" variant="danger" loading={write.busy === `delete:${fact.factId}`} onClick={() => remove(fact.factId)}>
                        Confirm delete
                      </Button>
                      <Button size="sm" variant="ghost" onClick={() => { setConfirming(null); write.clear(); }}>
                        Cancel
                      </Button>
                    </div>
                  </>
                )}
              </>
            )}
          </Card>
        ))
      )}
    </div>
  );
}
