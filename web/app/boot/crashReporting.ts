import * as Sentry from "@sentry/react";
import type { ErrorEvent } from "@sentry/react";
import { SENTRY_DSN, SENTRY_ENVIRONMENT } from "../../config";

// The auth service complains this way about a session that has already gone;
// it is not a fault of the app.
const MISSING_SESSION = "No session was found with id";

export function dropMissingSessionEvents<E extends Pick<ErrorEvent, "exception">>(event: E): E | null {
  const first = event.exception?.values?.[0]?.value;
  return first?.includes(MISSING_SESSION) ? null : event;
}

export function initCrashReporting(): void {
  Sentry.init({
    dsn: SENTRY_DSN,
    environment: SENTRY_ENVIRONMENT,
    integrations: [Sentry.browserTracingIntegration()],
    tracesSampleRate: 0.1,
    beforeSend: (event) => dropMissingSessionEvents(event),
  });
}
