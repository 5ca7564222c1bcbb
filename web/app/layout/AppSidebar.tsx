import { Link, useLocation } from "react-router";
import { cn } from "../../ui/cn";
import { AccountMenu } from "./AccountMenu";
import { isNavItemActive, SIDEBAR_NAV_ITEMS } from "./navItems";
import { OrgSwitcher } from "./OrgSwitcher";

export function AppSidebar() {
  const { pathname } = useLocation();
  return (
    <aside className="flex w-56 shrink-0 flex-col border-r border-border bg-bg-secondary">
      <div className="p-2">
        <OrgSwitcher compact />
      </div>
      <nav aria-label="Main" className="flex flex-1 flex-col gap-0.5 overflow-y-auto px-2 py-1">
        {SIDEBAR_NAV_ITEMS.map((item) => {
          const active = isNavItemActive(item, pathname);
          const Icon = item.icon;
          return (
            <Link
              key={item.path}
              to={item.path}
              aria-current={active ? "page" : undefined}
              className={cn(
                "flex items-center gap-2 rounded-lg px-2 py-1.5 text-sm",
                active ? "bg-bg-tertiary text-text-primary" : "text-text-muted hover:bg-bg-tertiary/50 hover:text-text-primary",
              )}
            >
              <Icon size={16} />
              {item.label}
            </Link>
          );
        })}
      </nav>
      <AccountMenu />
    </aside>
  );
}
