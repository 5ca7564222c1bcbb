import { Plug } from "lucide-react";
import { Card, ErrorMessage, Skeleton, errorText } from "../../ui";
import { groupBySource, type ConnectionRecord } from "./connection";
import { ConnectionCard } from "./ConnectionCard";
import { headingScopeLabel } from "./scopes";

export interface ConnectionListProps {
  connections: ConnectionRecord[];
  totalCount: number;
  isLoading: boolean;
  isError: boolean;
  error?: unknown;
  /** Reads the connections again after a failed load. */
  onRetry?: () => unknown;
  scopeHeading: string;
  onReconnect?: (c: ConnectionRecord) => void;
  onDisconnect?: (c: ConnectionRecord) => void;
  onMove?: (c: ConnectionRecord) => void;
  onEdit?: (c: ConnectionRecord) => void;
  isReconnecting?: (c: ConnectionRecord) => boolean;
  isDisconnecting?: (c: ConnectionRecord) => boolean;
  canReconnect?: (c: ConnectionRecord) => boolean;
  canEdit?: (c: ConnectionRecord) => boolean;
}

function SectionHeading({ eyebrow, title }: { eyebrow: string; title: string }) {
  return (
    <div>
      <p className="text-[length:var(--text-caption)] font-semibold uppercase tracking-[var(--tracking-caps)] text-text-muted">
        {eyebrow}
      </p>
      <h3 className="text-base font-semibold text-text-primary">{title}</h3>
    </div>
  );
}

const ENTER_STEP_MS = 60;

export function ConnectionList(props: ConnectionListProps) {
  const { connections, totalCount, isLoading, isError, error, onRetry, scopeHeading } = props;

  if (isLoading) {
    return (
      <div role="status" aria-busy="true" aria-label="Loading connections" className="flex flex-col gap-3">
        {Array.from({ length: 4 }, (_, i) => (
          <div key={i} className="glass-card flex items-center gap-3 p-4">
            <Skeleton height="h-10" width="w-10" radius="rounded-full" />
            <div className="flex flex-1 flex-col gap-2">
              <Skeleton height="h-4" width="w-1/3" />
              <Skeleton height="h-3" width="w-1/2" />
            </div>
          </div>
        ))}
      </div>
    );
  }

  if (isError) {
    return (
      <ErrorMessage variant="box" title="Failed to load connections" onRetry={onRetry}>
        {errorText(error, "Unknown error")}
      </ErrorMessage>
    );
  }

  if (connections.length === 0) {
    return (
      <Card className="flex items-center gap-3">
        <Plug size={18} aria-hidden="true" className="shrink-0 text-text-muted" />
        <p className="text-sm text-text-secondary">
          {totalCount > 0
            ? "No connections match your filters."
            : 'No connections yet. Click "Add new connection" to authorize a provider.'}
        </p>
      </Card>
    );
  }

  const { own, inherited } = groupBySource(connections);
  const cards = (list: ConnectionRecord[], readOnly: boolean) => (
    <ul className="flex flex-col gap-3">
      {list.map((c, index) => (
        <li
          key={c.connectionId}
          className="animate-fade-slide-up"
          style={{ animationDuration: "300ms", animationDelay: `${index * ENTER_STEP_MS}ms` }}
        >
          <ConnectionCard
            connection={c}
            readOnly={readOnly}
            onReconnect={props.onReconnect && props.canReconnect?.(c) !== false ? () => props.onReconnect!(c) : undefined}
            onDisconnect={props.onDisconnect && (() => props.onDisconnect!(c))}
            onMove={props.onMove && (() => props.onMove!(c))}
            onEdit={props.onEdit && props.canEdit?.(c) !== false ? () => props.onEdit!(c) : undefined}
            reconnecting={props.isReconnecting?.(c) ?? false}
            disconnecting={props.isDisconnecting?.(c) ?? false}
          />
        </li>
      ))}
    </ul>
  );

  return (
    <div className="flex flex-col gap-6">
      {own.length > 0 && (
        <section className="flex flex-col gap-3" aria-label={`Connections at ${scopeHeading}`}>
          <SectionHeading eyebrow="Own" title={`Connections at ${scopeHeading}`} />
          {cards(own, false)}
        </section>
      )}
      {inherited.map(({ source, connections: list }) => {
        const title = `From ${list[0].inheritedFromDisplayPath ?? headingScopeLabel(source)}`;
        return (
          <section key={source} className="flex flex-col gap-3" aria-label={title}>
            <SectionHeading eyebrow="Inherited" title={title} />
            {cards(list, true)}
          </section>
        );
      })}
    </div>
  );
}
