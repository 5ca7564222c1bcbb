import { useState } from "react";
import { SquareTerminal } from "lucide-react";
import { CONSOLE_DOMAIN } from "../../config";
import { useStableGetToken } from "../../auth";
import { Button, ErrorMessage } from "../../ui";
import { openConsoleWindow } from "./openConsoleWindow";

export interface ConsoleLauncherProps {
  agentId: string;
  agentName: string;
  status: string;
}

export function ConsoleLauncher({ agentId, agentName, status }: ConsoleLauncherProps) {
  const getToken = useStableGetToken();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  if (status !== "running") {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-1 p-8 text-center text-sm text-text-secondary">
        <p>Console is available when the agent is running.</p>
        <p>{`Current status: ${status}`}</p>
      </div>
    );
  }

  const open = async () => {
    setBusy(true);
    setError(null);
    const outcome = await openConsoleWindow({ agentId, agentName, consoleDomain: CONSOLE_DOMAIN, getToken: () => getToken() });
    if (outcome !== "ok") setError(outcome);
    setBusy(false);
  };

  return (
    <div className="flex h-full flex-col items-center justify-center gap-4 p-8 text-center">
      <SquareTerminal size={40} className="text-text-muted" aria-hidden="true" />
      <p className="text-sm text-text-secondary">{`Console opens in a separate window for ${agentName}.`}</p>
      {error && (
        <ErrorMessage>
          {error}
        </ErrorMessage>
      )}
      <Button onClick={() => void open()} disabled={busy}>
        {busy ? "Opening..." : "Open Console"}
      </Button>
    </div>
  );
}
