import type { ReactNode } from "react";
import { Link, useInRouterContext } from "react-router";

/** A link to a path of this app: through the router when there is one, else a plain link. */
export function AppLink({ to, className, children }: { to: string; className?: string; children?: ReactNode }) {
  const inRouter = useInRouterContext();
  if (inRouter) {
    return (
      <Link to={to} className={className}>
        {children}
      </Link>
    );
  }
  return (
    <a href={to} className={className}>
      {children}
    </a>
  );
}
