import { PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import { BrowserRouter } from "react-router";
import { IdentityChangeWatcher, queryClient, queryPersistOptions, ZelmApiProvider } from "../api";
import { DesktopChatBridge } from "../chat";
import { RouteTracker } from "./RouteTracker";
import { AppRoutes } from "./routes";

export function App() {
  return (
    <PersistQueryClientProvider client={queryClient} persistOptions={queryPersistOptions}>
      <BrowserRouter>
        <RouteTracker />
        <IdentityChangeWatcher />
        <ZelmApiProvider>
          <DesktopChatBridge />
        </ZelmApiProvider>
        <AppRoutes />
      </BrowserRouter>
    </PersistQueryClientProvider>
  );
}

export default App;
