import { useNavigate } from "react-router";
import type { ManagedAgentEntitlement } from "../api";
import { discountLabel, formatShortDate, useAddonDiscount, useManagedAgentSlots, type AddonDiscount, type ManagedCounts } from "../agents";
import { Badge } from "../ui/Badge";
import { Button } from "../ui/Button";
import { Card } from "../ui/Card";
import { firstFreeSize, managedSizeLines, overageCharges, type Charge } from "./managedAgents";

function Price({ charge }: { charge: Charge }) {
  if (charge.discounted === null) return <>{charge.full}</>;
  return (
    <>
      <s className="text-text-muted">{charge.full}</s> {charge.discounted}
    </>
  );
}

export interface ManagedAgentsCardProps {
  entitlement: ManagedAgentEntitlement;
  managedCounts: ManagedCounts;
  discount: AddonDiscount | null;
}

/** The plan's managed agents by size: how many are used, included, free and billed as extra. */
export function ManagedAgentsCard({ entitlement, managedCounts, discount }: ManagedAgentsCardProps) {
  const navigate = useNavigate();
  const lines = managedSizeLines(entitlement, managedCounts);
  if (lines.length === 0) return null;
  const freeSize = firstFreeSize(lines);
  const anyExtra = lines.some((line) => line.extra > 0);
  return (
    <Card>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h2 className="text-sm font-semibold text-text-primary">Managed Agents</h2>
        {entitlement.nextChargeDate && <Badge variant="neutral">Next charge {formatShortDate(entitlement.nextChargeDate, "en-AU")}</Badge>}
      </div>
      <ul className="mt-3 flex flex-col gap-2">
        {lines.map((line) => {
          const { unit, total } = overageCharges(line, discount);
          return (
            <li key={line.size} className="flex flex-wrap items-center justify-between gap-2 text-sm">
              <span className="text-text-primary">
                {`${line.label} — ${line.used} of ${line.included} used`}
                {line.free > 0 && <span className="text-text-secondary">{` · ${line.free} free available`}</span>}
              </span>
              {line.extra > 0 ? (
                <span className="text-text-secondary">
                  +{line.extra} extra × <Price charge={unit} />
                  /mo = <Price charge={total} />
                  /mo
                </span>
              ) : (
                <Badge variant="success">Included</Badge>
              )}
            </li>
          );
        })}
      </ul>
      {discount && anyExtra && (
        <p className="mt-3 text-xs text-text-secondary">
          {`${discountLabel(discount)} applied`}
          {discount.endsAt && ` until ${formatShortDate(discount.endsAt)}`}
        </p>
      )}
      {freeSize && (
        <Button variant="ghost" size="sm" className="mt-3" onClick={() => navigate(`/agents/new?size=${freeSize}`)}>
          Create included agent
        </Button>
      )}
    </Card>
  );
}

/** The card for the organisation in view, shown while its platform subscription is active. */
export function ManagedAgentsSection() {
  const { entitlement, managedCounts } = useManagedAgentSlots();
  const discount = useAddonDiscount();
  if (!entitlement?.hasActivePlatformSub) return null;
  return <ManagedAgentsCard entitlement={entitlement} managedCounts={managedCounts} discount={discount} />;
}
