import { cn } from "../../ui";
import { describeConnectionStatus, type ChatConnectionState } from "./describeConnectionStatus";

export interface ConnectionStatusProps extends ChatConnectionState {
  size?: "sm" | "md";
  onReconnect?: () => void;
}

export function ConnectionStatus({ size = "sm", onReconnect, ...state }: ConnectionStatusProps) {
  const { indicator, text } = describeConnectionStatus(state);
  const md = size === "md";
  return (
    <div role="status" aria-live="polite" className="flex items-center gap-1.5 text-xs text-text-secondary" data-testid="connection-status">
      {indicator === "spinner" ? (
        <span
          aria-hidden="true"
          className="chat-spin inline-block rounded-full border-2 border-border border-t-accent"
          style={{ width: md ? 16 : 12, height: md ? 16 : 12 }}
        />
      ) : (
        <span
          aria-hidden="true"
          className={cn(
            "inline-block rounded-full",
            indicator === "online" ? "bg-success" : indicator === "stopped" ? "bg-text-muted" : "bg-danger",
          )}
          style={{ width: md ? 10 : 8, height: md ? 10 : 8 }}
        />
      )}
      <span>{text}</span>
      {indicator === "offline" && onReconnect && (
        <button type="button" onClick={onReconnect} className="ml-1 font-medium text-text-primary underline hover:no-underline">
          Reconnect
        </button>
      )}
    </div>
  );
}
