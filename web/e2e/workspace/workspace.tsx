// The secret, role and memory views of one agent, bound to the platform
// stand-in through the real data hooks, with the app's persisted query cache.
// Built into test builds only.
import "../../ui/theme.css";
import { PersistQueryClientProvider } from "@tanstack/react-query-persist-client";
import { createRoot } from "react-dom/client";
import { ApiClient, createApiGroups, createQueryClient, ZelmFeaturesProvider } from "../../api";
import { createCacheOwnerSource } from "../../api/query/cacheOwner";
import { createOwnedPersister, createPersistOptions } from "../../api/query/persistence";
import { getApiUrl } from "../../config";
import { ThemeProvider } from "../../ui";
import { AccessSection } from "./AccessSection";
import { MemorySection } from "./MemorySection";
import { SecretsSection } from "./SecretsSection";

const agentId = new URLSearchParams(location.search).get("agent") ?? "agt_atlas7k2m";

const api = createApiGroups(new ApiClient({ apiBaseUrl: getApiUrl(), getToken: async () => "tok_workspace" }));
const queryClient = createQueryClient();
// The secret queries go stale at once, so a window focus refetches them the
// way it does once their minute has passed in the app.
queryClient.setQueryDefaults(["secrets"], { staleTime: 0 });
const owner = createCacheOwnerSource();
owner.set("user_maya");

function Page() {
  return (
    <main className="mx-auto flex max-w-4xl flex-col gap-8 p-8 text-text-primary">
      <h1 className="text-xl font-semibold">Agent {agentId}</h1>
      <SecretsSection agentId={agentId} />
      <AccessSection agentId={agentId} />
      <MemorySection agentId={agentId} />
    </main>
  );
}

createRoot(document.getElementById("root")!).render(
  <ThemeProvider>
    <PersistQueryClientProvider client={queryClient} persistOptions={createPersistOptions(createOwnedPersister(owner))}>
      <ZelmFeaturesProvider api={api} orgId={null}>
        <Page />
      </ZelmFeaturesProvider>
    </PersistQueryClientProvider>
  </ThemeProvider>,
);
