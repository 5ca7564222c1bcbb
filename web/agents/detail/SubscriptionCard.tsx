import type { Agent } from "../../api";
import { Badge, Card, Skeleton, formatPriceUsd } from "../../ui";
import { managedSize } from "../entitlement";
import { useManagedAgentInclusion, useManagedAgentSlots } from "../slots";

/**
 * Whether this agent holds one of the plan's slots follows the same rule as
 * the agent list (the oldest agents of a size are included), so each agent
 * reads the same on both screens.
 */
export function SubscriptionCard({ agent }: { agent: Agent }) {
  const { entitlement, loading } = useManagedAgentSlots();
  const known = entitlement !== null && !loading;
  const inclusion = useManagedAgentInclusion();
  const size = managedSize(agent) ?? "small";
  const overage = known && inclusion.get(agent.agentId) === "overage";
  const price = entitlement?.overageUsd?.[size];

  return (
    <Card padding="p-3" className="flex items-center justify-between gap-2">
      <div className="min-w-0">
        <p className="text-[10px] font-semibold tracking-wide text-text-muted uppercase">This agent</p>
        <p className="text-sm text-text-primary">
          {!known ? "Managed instance" : overage ? `Overage on your ${size} allocation` : "Included in your plan"}
        </p>
      </div>
      {!known ? (
        <span role="status" aria-label="Loading subscription">
          <Skeleton width="w-16" height="h-5" radius="rounded-full" />
        </span>
      ) : overage && typeof price === "number" ? (
        <Badge variant="warning">{`${formatPriceUsd(price)}/mo`}</Badge>
      ) : (
        <Badge variant="success">$0 · included</Badge>
      )}
    </Card>
  );
}
