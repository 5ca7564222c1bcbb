import { useEffect, useState, type ReactNode } from "react";
import { isDesktopHost } from "../../native/ipc";
import { useTheme } from "../../ui/theme";
import { LoadingState } from "../../ui/LoadingState";
import { AUTH_PUBLISHABLE_KEY } from "../../config";
import { ErrorFallback } from "../ErrorFallback";
import { AuthSdkProvider, loadHostAuthClient } from "../../auth/sdk";
import type { HostAuthClient } from "../../auth/types";

// One auth client per page, also when a development render mounts twice.
let hostClientLoad: Promise<HostAuthClient> | null = null;
const loadHostClientOnce = () => (hostClientLoad ??= loadHostAuthClient());

/**
 * Inside the host the auth client is created by the lazily loaded auth module
 * (its session lives in the host's store); in a browser the SDK makes its own
 * from the built-in publishable key.
 */
export function AuthProvider({ children }: { children: ReactNode }) {
  const { resolvedTheme } = useTheme();
  const [inHost] = useState(isDesktopHost);
  const [hostClient, setHostClient] = useState<HostAuthClient | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);

  useEffect(() => {
    if (!inHost) return;
    let live = true;
    loadHostClientOnce().then(
      (client) => {
        if (live) setHostClient(client);
      },
      (error: unknown) => {
        console.error("[AuthProvider] auth client failed to load:", error);
        // Without the auth client nothing can start; a reload is the way out.
        if (live) setLoadFailed(true);
      },
    );
    return () => {
      live = false;
    };
  }, [inHost]);

  if (inHost && loadFailed) return <ErrorFallback />;
  if (inHost && !hostClient) {
    return (
      <div className="flex h-screen w-full items-center justify-center">
        <LoadingState label="" />
      </div>
    );
  }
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
