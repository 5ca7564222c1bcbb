import { Badge, Button, Card } from "../../ui";
import { IntegrationIcon, PricingBadge } from "./IntegrationBadges";
import { authorText, type CatalogueEntry } from "./integrationRules";

export interface IntegrationCatalogCardProps {
  entry: CatalogueEntry;
  installed: boolean;
  installDisabled: boolean;
  onView: () => void;
  onInstall: () => void;
  index: number;
}

export function IntegrationCatalogCard({ entry, installed, installDisabled, onView, onInstall, index }: IntegrationCatalogCardProps) {
  return (
    <Card
      role="listitem"
      aria-label={entry.name}
      className="flex animate-fade-slide-up [animation-duration:300ms] flex-col gap-3"
      style={{ animationDelay: `${index * 80}ms` }}
    >
      <div className="flex items-start justify-between gap-2">
        <div className="flex h-10 w-10 items-center justify-center rounded-lg bg-[var(--theme-glass-bg)]">
          <IntegrationIcon src={entry.icon} name={entry.name} />
        </div>
        <PricingBadge pricing={entry.pricing} />
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <h4 className="font-semibold text-text-primary">{entry.name}</h4>
        {entry.latest && <span className="text-xs text-text-secondary">v{entry.latest}</span>}
        {installed && <Badge variant="success">Installed</Badge>}
      </div>
      <p className="text-xs text-text-secondary">by {authorText(entry.author)}</p>
      {entry.description && <p className="line-clamp-2 text-sm text-text-secondary">{entry.description}</p>}
      <div className="mt-auto flex gap-2">
        <Button size="sm" variant="secondary" onClick={onView} aria-label={`View ${entry.name}`}>
          View
        </Button>
        {!installed && (
          <Button size="sm" onClick={onInstall} disabled={installDisabled} aria-label={`Install ${entry.name}`}>
            Install
          </Button>
        )}
      </div>
    </Card>
  );
}
