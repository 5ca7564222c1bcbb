import { PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import { createBrowserRouter, RouterProvider } from "react-router";
import { IdentityChangeWatcher, PersistAfterInvalidation, queryClient, queryPersistOptions, ZelmApiProvider } from "../api";
import { chatTransportRegistry, DesktopChatBridge } from "../chat";
import { routeDeepLinksWith } from "../native";
import { RethrowRouteError } from "./ErrorFallback";
import { RouteTracker } from "./RouteTracker";
import { TrayMenuPages } from "./TrayMenuPages";
import { AppRoutes } from "./routes";
import { UnsavedEditsBlocker } from "./UnsavedEditsBlocker";

const releaseChatConnections = () => chatTransportRegistry.releaseAll();

function Root() {
  return (
    <>
      <RouteTracker />
      <UnsavedEditsBlocker />
      <TrayMenuPages />
      <IdentityChangeWatcher onIdentityChange={releaseChatConnections} />
      <ZelmApiProvider>
        <DesktopChatBridge />
      </ZelmApiProvider>
      <AppRoutes />
    </>
  );
}

// A data router, so a way out of a page with an unsaved edit can be held until the user answers.
const router = createBrowserRouter([{ path: "*", element: <Root />, errorElement: <RethrowRouteError /> }]);
routeDeepLinksWith((path) => void router.navigate(path));

export function App() {
  return (
    <PersistQueryClientProvider client={queryClient} persistOptions={queryPersistOptions}>
      <PersistAfterInvalidation />
      <RouterProvider router={router} />
    </PersistQueryClientProvider>
  );
}

export default App;
