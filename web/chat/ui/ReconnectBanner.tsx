export interface ReconnectBannerProps {
  isConnected: boolean;
  /** The first attempt is still on its way: nothing has been lost yet. */
  isConnecting: boolean;
  /** The transport is on its way back by itself; otherwise only Reconnect brings it back. */
  isReconnecting: boolean;
  error: string | null;
  onReconnect?: () => void;
}

/** Says why the chat is not live: the socket is down, or the service reported an error on it. */
export function ReconnectBanner({ isConnected, isConnecting, isReconnecting, error, onReconnect }: ReconnectBannerProps) {
  if (isConnected && !error) return null;
  const connecting = isConnecting && !error;
  // A normal close is not retried: the banner then says no more than that the chat is down.
  const why = error ?? (isReconnecting ? "Reconnecting to the chat service…" : null);
  return (
    <div role="status" className="flex shrink-0 items-center gap-2 border-b border-border bg-bg-tertiary px-4 py-1.5 text-xs text-text-secondary" data-testid="reconnect-banner">
      <span aria-hidden="true" className="h-2 w-2 shrink-0 rounded-full bg-amber-500" />
      <span className="min-w-0 flex-1 truncate">
        {/* An error the service reported on a live connection is not a disconnection. */}
        {connecting ? "Connecting…" : isConnected ? error : why ? `Disconnected — ${why}` : "Disconnected"}
      </span>
      {onReconnect && !connecting && (
        <button type="button" onClick={onReconnect} className="shrink-0 rounded-md border border-border px-2 py-0.5 text-text-primary hover:bg-surface-2">
          Reconnect
        </button>
      )}
    </div>
  );
}
