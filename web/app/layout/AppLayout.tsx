import { Outlet } from "react-router";
import { AppSidebar } from "./AppSidebar";
import { TitleBar } from "../../ui/TitleBar";

export function AppLayout() {
  return (
    <div className="flex h-screen w-full flex-col bg-bg-primary text-text-primary">
      <TitleBar title="Zelm" />
      <div className="flex min-h-0 flex-1">
        <AppSidebar />
        <main className="min-w-0 flex-1 overflow-y-auto">
          <Outlet />
        </main>
      </div>
    </div>
  );
}
