import { Check, Gift } from "lucide-react";
import { useId, useState, type FormEvent } from "react";
import { answers, promotionsKeys, useApiQuery, usePromotionsApi } from "../../api";
import { Button, ErrorMessage, errorText, LoadingState } from "../../ui";
import { appliedCodeText, redemptionOutcome, type AppliedCode } from "./onboardingModel";


export function ReferralStep({
  applied,
  onApplied,
  onNext,
}: {
  applied: AppliedCode | null;
  onApplied: (applied: AppliedCode) => void;
  onNext: () => void;
}) {
  const promotions = usePromotionsApi();
  const status = useApiQuery({ queryKey: promotionsKeys.referralStatus(), queryFn: () => promotions.getReferralStatus(), answer: answers.referralStatus });
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const inputId = useId();
  const errorId = useId();

  if (status.isPending) return <LoadingState label="" />;

  const alreadyRedeemed = !applied && status.data?.hasRedeemed === true;
  const showApplied = applied !== null || alreadyRedeemed;

  const apply = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = code.trim();
    if (!trimmed || busy) return;
    setBusy(true);
    setError(null);
    try {
      const result = await promotions.redeemCode(trimmed);
      if (result.ok) onApplied(redemptionOutcome(trimmed, result.data));
      else setError(result.error);
    } catch (e) {
      setError(errorText(e, "The referral code could not be applied."));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      <div className="flex h-12 w-12 items-center justify-center rounded-xl bg-accent/15 text-accent">
        <Gift size={24} aria-hidden="true" />
      </div>
      <div>
        <h1 className="text-xl font-semibold text-text-primary">Have a referral code?</h1>
        <p className="mt-1 text-sm text-text-secondary">Enter a referral or promo code to receive credits for your account.</p>
      </div>
      {showApplied ? (
        <p role="status" className="inline-flex items-center gap-2 self-start rounded-full bg-emerald-500/15 px-3 py-1.5 text-sm text-emerald-600 dark:text-emerald-400">
          <Check size={16} aria-hidden="true" />
          {applied ? appliedCodeText(applied.creditUsd, applied.pending) : appliedCodeText(0, false)}
        </p>
      ) : (
        <form onSubmit={apply} className="flex flex-col gap-2">
          <label htmlFor={inputId} className="text-sm font-medium text-text-primary">
            Referral or promo code
          </label>
          <div className="flex gap-2">
            <input
              id={inputId}
              value={code}
              onChange={(e) => setCode(e.target.value.toUpperCase())}
              placeholder="Enter referral or promo code"
              aria-invalid={error ? true : undefined}
              aria-describedby={error ? errorId : undefined}
              className="min-w-0 flex-1 rounded-lg border border-border bg-transparent px-3 py-2 text-sm text-text-primary"
            />
            <Button type="submit" disabled={code.trim() === ""} loading={busy}>
              Apply
            </Button>
          </div>
          {error && (
            <ErrorMessage id={errorId} className="text-xs">
              {error}
            </ErrorMessage>
          )}
        </form>
      )}
      <div className="flex justify-end">
        {showApplied ? (
          <Button onClick={onNext}>Continue</Button>
        ) : (
          <Button variant="ghost" onClick={onNext}>
            Skip
          </Button>
        )}
      </div>
    </div>
  );
}
