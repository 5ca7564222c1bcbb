import { useState } from "react";
import { Badge } from "../../ui";
import { integrationStatusInfo, pricingText, type Pricing } from "./integrationRules";

export function IntegrationStatusBadge({ status }: { status: string }) {
  const info = integrationStatusInfo(status);
  return <Badge variant={info.variant}>{info.label}</Badge>;
}

export function PricingBadge({ pricing }: { pricing?: Pricing | null }) {
  const text = pricingText(pricing);
  return <Badge variant={text === "Free" ? "success" : "info"}>{text}</Badge>;
}

/** The integration's image, or its initial when there is none or it fails to load. */
export function IntegrationIcon({ src, name }: { src?: string | null; name: string }) {
  const [failed, setFailed] = useState<string | null>(null);
  if (src && failed !== src) {
    return <img src={src} alt="" className="h-8 w-8 rounded-md object-contain" onError={() => setFailed(src)} />;
  }
  return (
    <span aria-hidden="true" className="text-lg font-semibold text-text-primary">
      {name.charAt(0).toUpperCase()}
    </span>
  );
}
