import { useEffect } from "react";
import { useRouteError } from "react-router";
import { dropPersistedQueryCache } from "../api";
import { Button } from "../ui/Button";
import { reloadPage } from "./boot/reloadKey";

export function ErrorFallback() {
  // The answer that brought the window down may sit in the persisted cache;
  // Reload must start from the platform, not from that copy.
  useEffect(() => dropPersistedQueryCache(), []);
  return (
    <div className="flex h-screen w-full items-center justify-center bg-bg-primary p-6">
      <div className="max-w-md rounded-2xl border border-border bg-bg-secondary p-8 text-center shadow-elevated">
        <h1 className="text-xl font-semibold text-text-primary">Something went wrong</h1>
        <p className="mt-2 text-sm text-text-secondary">
          Zelm desktop hit an unexpected error. Try restarting the app. If this keeps happening, please reach out to
          support.
        </p>
        <Button className="mt-6" onClick={() => void reloadPage()}>
          Reload
        </Button>
      </div>
    </div>
  );
}

/**
 * The router's own error element: a page that fails to render brings the app
 * down to the crash screen and its report, as a failure outside the router does.
 */
export function RethrowRouteError(): never {
  throw useRouteError();
}
