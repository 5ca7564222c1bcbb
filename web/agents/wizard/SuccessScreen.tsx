import { useEffect, useRef, useState } from "react";
import { Check } from "lucide-react";
import { Badge, Button, ErrorMessage } from "../../ui";

export const COPIED_MS = 2_000;

export interface SuccessScreenProps {
  name: string;
  managed: boolean;
  generatedKey: string | null;
  /** What did not finish after the agent was created, such as its API key. */
  unfinished: string | null;
  discountApplied: string | null;
  onGoToAgent: () => void;
}

export function SuccessScreen({ name, managed, generatedKey, unfinished, discountApplied, onGoToAgent }: SuccessScreenProps) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);
  const copy = async () => {
    if (!generatedKey) return;
    try {
      await navigator.clipboard.writeText(generatedKey);
    } catch {
      return;
    }
    setCopied(true);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  return (
    <section aria-labelledby="wizard-success-title" className="flex flex-col items-center gap-4 text-center">
      <span className="animate-fade-slide-up flex h-14 w-14 items-center justify-center rounded-full bg-[var(--theme-success-soft)] text-success">
        <Check size={28} aria-hidden="true" />
      </span>
      <h2 id="wizard-success-title" className="text-xl font-semibold text-text-primary">{`${name} is ready!`}</h2>
      {managed ? (
        <p className="text-sm text-text-secondary">Your agent runtime is being installed. This usually takes about 5 minutes.</p>
      ) : (
        generatedKey && <p className="text-sm text-text-secondary">Connect your agent using the API key below.</p>
      )}
      {discountApplied && <Badge variant="success">{`${discountApplied} applied`}</Badge>}
      {unfinished && <ErrorMessage variant="box" className="w-full text-left">{unfinished}</ErrorMessage>}
      {generatedKey && (
        <div className="flex w-full flex-col gap-2 text-left">
          <p className="text-sm font-medium text-text-primary">Your API Key (shown once)</p>
          <div className="flex items-center gap-2">
            <code data-testid="generated-key" className="min-w-0 flex-1 break-all rounded-lg border border-border bg-[var(--theme-glass-bg)] px-3 py-2 font-mono text-xs text-text-primary">
              {generatedKey}
            </code>
            <Button variant="secondary" size="sm" onClick={() => void copy()}>
              {copied ? "Copied!" : "Copy"}
            </Button>
          </div>
        </div>
      )}
      <Button onClick={onGoToAgent}>Go to Agent</Button>
    </section>
  );
}
