import { useEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { isDesktopHost } from "../../native/ipc";
import { useTheme } from "../../ui/theme";
import { LoadingState } from "../../ui/LoadingState";
import { AUTH_PUBLISHABLE_KEY } from "../../config";
import { ErrorFallback } from "../ErrorFallback";
import { AuthSdkProvider, loadHostAuthClient } from "../../auth/sdk";
import { AuthServiceUnreachableScreen } from "./AuthServiceUnreachableScreen";
import { createHostAuthLoad, type HostAuthLoad } from "./hostAuthLoad";

// One auth client per page, also when a development render mounts twice.
let pageHostAuthLoad: HostAuthLoad | null = null;
const hostAuthLoadOfPage = () => (pageHostAuthLoad ??= createHostAuthLoad(loadHostAuthClient));

/**
 * Inside the host the auth client is created by the lazily loaded auth module
 * (its session lives in the host's store); in a browser the SDK makes its own
 * from the built-in publishable key.
 */
export function AuthProvider({ children }: { children: ReactNode }) {
  const { resolvedTheme } = useTheme();
  const [load] = useState(() => (isDesktopHost() ? hostAuthLoadOfPage() : null));
  const loadState = useSyncExternalStore(
    (listener) => load?.subscribe(listener) ?? (() => undefined),
    () => load?.getSnapshot() ?? null,
  );

  useEffect(() => load?.retry(), [load]);

  if (loadState?.status === "failed") return <ErrorFallback />;
  if (loadState?.status === "unreachable") {
    return <AuthServiceUnreachableScreen retrying={loadState.retrying} onRetry={() => load?.retry()} />;
  }
  if (loadState?.status === "loading") {
    return (
      <div className="flex h-screen w-full items-center justify-center">
        <LoadingState label="" />
      </div>
    );
  }
  const hostClient = loadState?.status === "ready" ? loadState.client : null;
  return (
    <AuthSdkProvider
      client={hostClient?.client}
      publishableKey={hostClient?.publishableKey ?? AUTH_PUBLISHABLE_KEY}
      theme={resolvedTheme}
    >
      {children}
    </AuthSdkProvider>
  );
}
