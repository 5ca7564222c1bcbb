export interface ReconnectBannerProps {
  isConnected: boolean;
  error: string | null;
  onReconnect?: () => void;
}

/** Says why the chat is not live: the socket is down, or the service reported an error on it. */
export function ReconnectBanner({ isConnected, error, onReconnect }: ReconnectBannerProps) {
  if (isConnected && !error) return null;
  return (
    <div role="status" className="flex shrink-0 items-center gap-2 border-b border-border bg-bg-tertiary px-4 py-1.5 text-xs text-text-secondary" data-testid="reconnect-banner">
      <span aria-hidden="true" className="h-2 w-2 shrink-0 rounded-full bg-amber-500" />
      <span className="min-w-0 flex-1 truncate">
        {/* An error the service reported on a live connection is not a disconnection. */}
        {isConnected ? error : `Disconnected — ${error ?? "Reconnecting to the chat service…"}`}
      </span>
      {onReconnect && (
        <button type="button" onClick={onReconnect} className="shrink-0 rounded-md border border-border px-2 py-0.5 text-text-primary hover:bg-surface-2">
          Reconnect
        </button>
      )}
    </div>
  );
}
