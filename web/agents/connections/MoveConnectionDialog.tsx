import { useMemo, useState } from "react";
import { useAgents, usePatchConnection } from "../../api";
import { Button, cn, Modal, Skeleton, useOnePress, errorText } from "../../ui";
import type { ConnectionDialogProps } from "./connection";
import { Notice } from "./Notice";
import { scopeChoices } from "./scopes";

export function MoveConnectionDialog({ open, onClose, connection }: ConnectionDialogProps) {
  const agents = useAgents();
  const patch = usePatchConnection();
  const [chosen, setChosen] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const press = useOnePress();
  const choices = useMemo(() => scopeChoices(agents.data, connection?.scope ?? ""), [agents.data, connection?.scope]);

  if (!connection) return null;
  const moving = patch.isPending;

  const close = () => {
    if (moving) return;
    setChosen(null);
    setError(null);
    onClose();
  };

  const move = () => {
    if (chosen === null || moving) return;
    setError(null);
    const input = { scope: chosen };
    press(() =>
      patch.mutateAsync(
        { connectionId: connection.connectionId, input },
        {
          onSuccess: () => {
            setChosen(null);
            onClose();
          },
          onError: (failure) => setError(errorText(failure, "Move failed")),
        },
      ),
    );
  };

  return (
    <Modal
      open={open}
      onClose={close}
      size="md"
      title="Move connection"
      subtitle={`Choose a new scope for ${connection.displayName ?? connection.accountIdentifier ?? ""}.`}
      footer={
        <>
          <Button variant="secondary" onClick={close} disabled={moving}>
            Cancel
          </Button>
          <Button onClick={move} disabled={chosen === null || moving}>
            {moving ? "Moving…" : "Move"}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {error !== null && (
          <Notice tone="error" title="Move failed">
            {error}
          </Notice>
        )}
        {agents.isPending ? (
          <div role="status" aria-busy="true" aria-label="Loading scopes" className="flex flex-col gap-2">
            {Array.from({ length: 4 }, (_, i) => (
              <Skeleton key={i} height="h-12" />
            ))}
          </div>
        ) : choices.length === 0 ? (
          <p className="text-sm text-text-secondary">No other scopes available.</p>
        ) : (
          <ul className="flex max-h-[60vh] flex-col gap-2 overflow-y-auto" aria-label="Scopes">
            {choices.map((choice) => (
              <li key={choice.scope}>
                <button
                  type="button"
                  aria-pressed={chosen === choice.scope}
                  onClick={() => setChosen(choice.scope)}
                  className={cn(
                    "flex w-full items-center justify-between gap-3 rounded-lg border p-3 text-left",
                    chosen === choice.scope ? "border-accent bg-[var(--theme-accent-soft)]" : "border-border hover:bg-[var(--theme-glass-bg-hover)]",
                  )}
                >
                  <span className="min-w-0">
                    <span className="block truncate text-sm font-medium text-text-primary">{choice.label}</span>
                    <code className="block truncate font-mono text-xs text-text-muted">{choice.scope || "(tenant root)"}</code>
                  </span>
                  <span className="text-xs text-text-secondary">{choice.kind === "tenant" ? "Tenant" : "Agent"}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </Modal>
  );
}
