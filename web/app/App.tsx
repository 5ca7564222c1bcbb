import { PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import { BrowserRouter } from "react-router";
import { IdentityChangeWatcher, PersistAfterInvalidation, queryClient, queryPersistOptions, ZelmApiProvider } from "../api";
import { chatTransportRegistry, DesktopChatBridge } from "../chat";
import { RouteTracker } from "./RouteTracker";
import { TrayMenuPages } from "./TrayMenuPages";
import { AppRoutes } from "./routes";

const releaseChatConnections = () => chatTransportRegistry.releaseAll();

export function App() {
  return (
    <PersistQueryClientProvider client={queryClient} persistOptions={queryPersistOptions}>
      <PersistAfterInvalidation />
      <BrowserRouter>
        <RouteTracker />
        <TrayMenuPages />
        <IdentityChangeWatcher onIdentityChange={releaseChatConnections} />
        <ZelmApiProvider>
          <DesktopChatBridge />
        </ZelmApiProvider>
        <AppRoutes />
      </BrowserRouter>
    </PersistQueryClientProvider>
  );
}

export default App;
