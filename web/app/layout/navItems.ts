import type { LucideIcon } from "lucide-react";
import { Bot, ChartColumn, CircleUser, CreditCard, FolderKanban, House, Library, Plug, Settings, Users } from "lucide-react";

export interface SidebarNavItem {
  path: string;
  label: string;
  icon: LucideIcon;
  /** Active only on exactly this path; otherwise also on its sub-paths. */
  exact: boolean;
}

export const SIDEBAR_NAV_ITEMS: readonly SidebarNavItem[] = [
  { path: "/", label: "Home", icon: House, exact: true },
  { path: "/agents", label: "Agents", icon: Bot, exact: false },
  { path: "/teams", label: "Teams", icon: Users, exact: false },
  { path: "/projects", label: "Projects", icon: FolderKanban, exact: false },
  { path: "/knowledge", label: "Knowledge", icon: Library, exact: false },
  { path: "/connections", label: "Connections", icon: Plug, exact: false },
  { path: "/billing", label: "Billing", icon: CreditCard, exact: false },
  { path: "/usage", label: "Usage", icon: ChartColumn, exact: false },
  { path: "/settings", label: "Settings", icon: Settings, exact: false },
  { path: "/account", label: "Account", icon: CircleUser, exact: false },
];

export function isNavItemActive(item: Pick<SidebarNavItem, "path" | "exact">, pathname: string): boolean {
  if (item.exact) return pathname === item.path;
  return pathname === item.path || pathname.startsWith(item.path + "/");
}
