// The app frame: the layout behind its gates, the sidebar and its parts.
export { AppLayout } from "./AppLayout";
export { AppSidebar } from "./AppSidebar";
export { isNavItemActive, SIDEBAR_NAV_ITEMS, type SidebarNavItem } from "./navItems";
export { OrgAvatar } from "./OrgAvatar";
export { OrgSwitcher } from "./OrgSwitcher";
export { ProtectedLayout } from "./ProtectedLayout";
export { TitleBar } from "../../ui/TitleBar";
