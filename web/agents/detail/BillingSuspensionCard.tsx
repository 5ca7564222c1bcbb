import { useEffect, useRef } from "react";
import { useNavigate } from "react-router";
import { CreditCard } from "lucide-react";
import { useFeaturesApi, type Agent } from "../../api";
import { getDashboardUrl } from "../../config";
import { Button, cn, ErrorMessage, useBrowserOpening } from "../../ui";
import { isCardDeclineReason } from "./rules";

export function BillingSuspensionCard({ agent, onAgentUpdate }: { agent: Agent; onAgentUpdate: (agent: Agent) => void }) {
  const api = useFeaturesApi();
  const navigate = useNavigate();
  const disarm = useRef<(() => void) | null>(null);
  const latestUpdate = useRef(onAgentUpdate);
  latestUpdate.current = onAgentUpdate;
  const agentId = agent.agentId;
  const billingOpening = useBrowserOpening("Couldn't open Billing");

  useEffect(() => () => disarm.current?.(), [agentId]);

  const declined = isCardDeclineReason(agent.statusReason);

  // The card is changed on the dashboard in the system browser; coming back
  // to the window is the cue to read the agent again.
  const updateCard = () => {
    billingOpening.open(getDashboardUrl("/billing"));
    disarm.current?.();
    const onFocus = () => {
      disarm.current?.();
      void api.agents.getAgent(agentId).then((result) => {
        if (result.ok) latestUpdate.current(result.data);
      });
    };
    window.addEventListener("focus", onFocus);
    disarm.current = () => {
      window.removeEventListener("focus", onFocus);
      disarm.current = null;
    };
  };

  return (
    <div
      className={cn(
        "flex gap-3 rounded-lg border p-3 text-sm",
        declined ? "border-red-500/40 bg-[var(--theme-danger-soft)]" : "border-amber-500/40 bg-[var(--theme-warning-soft)]",
      )}
    >
      <CreditCard size={18} className={cn("mt-0.5 shrink-0", declined ? "text-danger" : "text-warning")} aria-hidden="true" />
      <div className="flex flex-col items-start gap-2">
        <p className="font-semibold text-text-primary">{declined ? "Payment declined" : "Suspended due to billing"}</p>
        <p className="text-text-secondary">
          {declined
            ? "We couldn't charge your card for this agent. Update your payment method to resume it."
            : "Resolve billing to resume this agent."}
        </p>
        {declined ? (
          <>
            <Button size="sm" variant="danger" onClick={updateCard}>
              Update card
            </Button>
            {billingOpening.error && <ErrorMessage>{billingOpening.error}</ErrorMessage>}
          </>
        ) : (
          <Button size="sm" variant="secondary" onClick={() => navigate("/billing")}>
            Open billing
          </Button>
        )}
      </div>
    </div>
  );
}
