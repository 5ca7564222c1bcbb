import { Outlet, useLocation } from "react-router";
import { AppSidebar } from "./AppSidebar";
import { RegionGuard } from "../../ui/RegionGuard";
import { TitleBar } from "../../ui/TitleBar";

export function AppLayout() {
  // Keyed by path: a page that failed to render does not follow the user to the next one.
  const { pathname } = useLocation();
  return (
    <div className="flex h-screen w-full flex-col overflow-hidden bg-bg-primary text-text-primary">
      <TitleBar title="Zelm" />
      <div className="flex min-h-0 flex-1">
        <AppSidebar />
        <main className="min-w-0 flex-1 overflow-y-auto">
          <RegionGuard key={pathname} label="This page" className="m-6">
            <Outlet />
          </RegionGuard>
        </main>
      </div>
    </div>
  );
}
