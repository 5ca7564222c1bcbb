import type { ReactNode } from "react";
import { Badge, cn } from "../../ui";
import { IntegrationIcon, IntegrationStatusBadge } from "./IntegrationBadges";
import { integrationStatusInfo, type DisplayState } from "./integrationRules";

export interface InstalledIntegrationRowProps {
  name: string;
  iconSrc?: string | null;
  version?: string | null;
  latestVersion?: string;
  updateAvailable: boolean;
  status: DisplayState;
  detail?: string | null;
  actions: ReactNode;
  index: number;
}

const PULSING: readonly DisplayState[] = ["installing", "removing", "pending_agent"];

export function InstalledIntegrationRow({ name, iconSrc, version, latestVersion, updateAvailable, status, detail, actions, index }: InstalledIntegrationRowProps) {
  const icon = integrationStatusInfo(status).icon;
  return (
    <li
      aria-label={name}
      className="flex animate-fade-slide-up [animation-duration:300ms] flex-wrap items-center gap-3 rounded-xl border border-border p-3"
      style={{ animationDelay: `${index * 60}ms` }}
    >
      <div className={cn("flex h-10 w-10 shrink-0 items-center justify-center rounded-lg bg-[var(--theme-glass-bg)]", PULSING.includes(status) && "animate-pulse")}>
        {status === "active" || !icon ? <IntegrationIcon src={iconSrc} name={name} /> : <span aria-hidden="true">{icon}</span>}
      </div>
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <div className="flex flex-wrap items-center gap-2">
          <span className="font-medium text-text-primary">{name}</span>
          <IntegrationStatusBadge status={status} />
          {version && <span className="text-xs text-text-secondary">v{version}</span>}
          {updateAvailable && <Badge variant="info">v{latestVersion} available</Badge>}
        </div>
        {detail && <p className="text-xs text-text-secondary">{detail}</p>}
      </div>
      <div className="flex flex-wrap items-center gap-2">{actions}</div>
    </li>
  );
}
