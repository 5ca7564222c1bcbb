import { Badge, readDate } from "../../ui";
import { connectionTitle, isInherited, type ConnectionRecord } from "./connection";
import { ProviderLogo } from "./ProviderLogo";
import { providerDisplayName, providerSubscriptionLabel, statusBadge } from "./providers";
import { cardScopeLabel } from "./scopes";

export interface ConnectionCardProps {
  connection: ConnectionRecord;
  onReconnect?: () => void;
  onDisconnect?: () => void;
  onMove?: () => void;
  onEdit?: () => void;
  readOnly?: boolean;
  reconnecting?: boolean;
  disconnecting?: boolean;
}

function connectedOn(iso: string | undefined): string {
  return readDate(iso)?.toLocaleDateString() ?? "";
}

const action =
  "rounded-md px-2 py-1 text-xs font-medium text-text-secondary hover:bg-[var(--theme-glass-bg-hover)] hover:text-text-primary disabled:opacity-50 disabled:cursor-not-allowed";

export function ConnectionCard({
  connection,
  onReconnect,
  onDisconnect,
  onMove,
  onEdit,
  readOnly = false,
  reconnecting = false,
  disconnecting = false,
}: ConnectionCardProps) {
  const inherited = readOnly || isInherited(connection);
  const editable = !inherited && connection.provider === "custom" && onEdit !== undefined;
  const showActions = !inherited && Boolean(onReconnect || onDisconnect || onMove || editable);
  const status = statusBadge(connection.status);
  const subscription = providerSubscriptionLabel(connection);
  const title = connectionTitle(connection);
  const date = connectedOn(connection.connectedAt);

  return (
    <article aria-label={title || providerDisplayName(connection.provider)} className="glass-card flex flex-col gap-3 p-4 sm:flex-row sm:items-center">
      <div className="flex min-w-0 flex-1 items-center gap-3">
        <ProviderLogo provider={connection.provider} />
        <div className="min-w-0">
          <div className="flex flex-wrap items-center gap-2">
            <h4 className="truncate text-sm font-semibold text-text-primary">{title}</h4>
            <span className="text-xs text-text-muted">{providerDisplayName(connection.provider)}</span>
            <Badge variant={status.variant}>{status.label}</Badge>
            {subscription && <Badge variant="warning">{subscription}</Badge>}
            {inherited && connection.inheritedFrom !== undefined && (
              <Badge variant="info">
                Inherited from {connection.inheritedFromDisplayPath ?? cardScopeLabel(connection.inheritedFrom)}
              </Badge>
            )}
          </div>
          <p className="truncate text-xs text-text-muted">
            {connection.accountIdentifier ?? ""}
            {date && ` · Connected ${date}`}
          </p>
        </div>
      </div>
      {showActions && (
        <div className="flex shrink-0 flex-wrap items-center gap-1">
          {onReconnect && (
            <button type="button" className={action} onClick={onReconnect} disabled={reconnecting}>
              {reconnecting ? "Reconnecting…" : "Reconnect"}
            </button>
          )}
          {editable && (
            <button type="button" className={action} onClick={onEdit}>
              Edit
            </button>
          )}
          {onMove && (
            <button type="button" className={action} onClick={onMove}>
              Move
            </button>
          )}
          {onDisconnect && (
            <button
              type="button"
              className={`${action} text-red-600 hover:text-red-700 dark:text-red-400`}
              onClick={onDisconnect}
              disabled={disconnecting}
            >
              {disconnecting ? "Disconnecting…" : "Disconnect"}
            </button>
          )}
        </div>
      )}
    </article>
  );
}
