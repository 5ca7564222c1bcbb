import { Fragment } from "react";
import { Link } from "react-router";
import type { BuiltPath } from "../../api";

export interface Crumb {
  id: string;
  name: string;
}

const SEPARATOR = (
  <span aria-hidden="true" className="text-text-muted">
    /
  </span>
);

/** The list page's trail: buttons that change the level, ending in a "/". */
export function LevelBreadcrumb({
  rootLabel,
  ancestors,
  onSelect,
}: {
  rootLabel: string;
  ancestors: Crumb[];
  onSelect: (id: string | undefined) => void;
}) {
  const button = "rounded px-1 text-text-secondary hover:text-text-primary hover:underline";
  return (
    <nav aria-label="Breadcrumb" className="flex flex-wrap items-center gap-1 text-sm">
      <button type="button" className={button} onClick={() => onSelect(undefined)}>
        {rootLabel}
      </button>
      {ancestors.map((crumb) => (
        <Fragment key={crumb.id}>
          {SEPARATOR}
          <button type="button" className={button} onClick={() => onSelect(crumb.id)}>
            {crumb.name}
          </button>
        </Fragment>
      ))}
      {SEPARATOR}
    </nav>
  );
}

/**
 * The detail page's trail: links to the list page and to each ancestor's
 * page; an ancestor whose id no address can hold is named without a link.
 */
export function LinkBreadcrumb({ rootLabel, rootTo, ancestors, itemTo }: { rootLabel: string; rootTo: string; ancestors: Crumb[]; itemTo: (id: string) => BuiltPath }) {
  const link = "text-text-secondary hover:text-text-primary hover:underline";
  return (
    <nav aria-label="Breadcrumb" className="flex flex-wrap items-center gap-1 text-sm">
      <Link to={rootTo} className={link}>
        {rootLabel}
      </Link>
      {ancestors.map((crumb) => {
        const to = itemTo(crumb.id);
        return (
          <Fragment key={crumb.id}>
            {SEPARATOR}
            {to.ok ? (
              <Link to={to.path} className={link}>
                {crumb.name}
              </Link>
            ) : (
              <span className="text-text-secondary">{crumb.name}</span>
            )}
          </Fragment>
        );
      })}
    </nav>
  );
}
