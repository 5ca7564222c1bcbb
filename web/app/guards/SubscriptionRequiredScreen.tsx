import { useNavigate } from "react-router";
import { Button } from "../../ui/Button";
import { useAuth, useOrganization } from "../../auth";
import { OrgSwitcher } from "../layout/OrgSwitcher";

interface Props {
  /** Set when the status could not be checked; the screen then says so instead of claiming no plan. */
  checkError?: string | null;
  onRetry?: () => void;
}

export function SubscriptionRequiredScreen({ checkError = null, onRetry }: Props) {
  const navigate = useNavigate();
  const { orgId, signOut } = useAuth();
  const { organization } = useOrganization();

  let text: string;
  if (checkError !== null) text = `We couldn't check your subscription: ${checkError}`;
  else if (orgId) text = `${organization?.name ?? "This organisation"} doesn't have an active plan yet.`;
  else text = "Select an organisation or start a plan to continue.";

  return (
    <main className="flex min-h-screen w-full items-center justify-center bg-bg-primary p-6">
      <div className="w-full max-w-lg rounded-2xl border border-border bg-bg-secondary p-8">
        <h1 className="text-xl font-semibold text-text-primary">Subscription required</h1>
        <p className="mt-2 text-sm text-text-secondary" role={checkError !== null ? "alert" : undefined}>
          {text}
        </p>
        <div className="mt-6 flex flex-wrap gap-2">
          {checkError !== null && onRetry && (
            <Button variant="secondary" onClick={onRetry}>
              Retry
            </Button>
          )}
          <Button onClick={() => navigate("/select-plan")}>Choose a plan</Button>
        </div>
        <section className="mt-8" aria-labelledby="subscription-switch-org">
          <h2 id="subscription-switch-org" className="mb-2 text-sm font-medium text-text-secondary">
            Switch organisation
          </h2>
          <OrgSwitcher />
        </section>
        <button
          type="button"
          onClick={() => void signOut()}
          className="mt-6 w-full rounded-lg border border-border px-4 py-2 text-sm text-text-secondary hover:bg-bg-tertiary"
        >
          Sign out
        </button>
      </div>
    </main>
  );
}
