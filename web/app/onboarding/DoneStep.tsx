import { Check } from "lucide-react";
import { Button, ErrorMessage } from "../../ui";
import { doneCreditText, type AppliedCode } from "./onboardingModel";

export interface FinishState {
  finishing: boolean;
  /** Why recording the outcome failed; the user may retry or go on regardless. */
  error: string | null;
}

export function DoneStep({
  applied,
  agentId,
  finish,
  onFinish,
  onRetry,
}: {
  applied: AppliedCode | null;
  agentId: string | null;
  finish: FinishState;
  onFinish: () => void;
  onRetry: () => void;
}) {
  const credit = doneCreditText(applied);
  return (
    <div className="flex flex-col items-center gap-4 text-center">
      <div className="flex h-14 w-14 items-center justify-center rounded-full bg-emerald-500/15 text-emerald-500">
        <Check size={28} aria-hidden="true" />
      </div>
      <h1 className="text-xl font-semibold text-text-primary">You're all set!</h1>
      <div className="flex flex-col gap-1 text-sm">
        {credit && <p className="text-emerald-600 dark:text-emerald-400">{credit}</p>}
        {agentId && <p className="text-text-secondary">Your first agent has been created</p>}
        {!credit && !agentId && <p className="text-text-secondary">You can create agents and configure integrations from the app.</p>}
      </div>
      {finish.error && (
        <div className="flex flex-col items-center gap-2">
          <ErrorMessage className="text-xs">Could not save your setup: {finish.error}</ErrorMessage>
          <Button variant="secondary" size="sm" onClick={onRetry} loading={finish.finishing}>
            Try again
          </Button>
        </div>
      )}
      <Button onClick={onFinish} loading={finish.finishing && !finish.error}>
        {agentId ? "Go to Agent" : "Go to App"}
      </Button>
    </div>
  );
}
