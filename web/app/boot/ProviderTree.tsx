import * as Sentry from "@sentry/react";
import { StrictMode } from "react";
import { ThemeProvider } from "../../ui/theme";
import { AnalyticsIdentity, AnalyticsProvider, ConsentBanner } from "../analytics";
import { App } from "../App";
import { AuthProvider } from "./AuthProvider";
import { ANALYTICS_HOST, ANALYTICS_KEY } from "../../config";
import { ErrorFallback } from "../ErrorFallback";

export function ProviderTree() {
  return (
    <StrictMode>
      <Sentry.ErrorBoundary fallback={<ErrorFallback />}>
        <ThemeProvider>
          <AuthProvider>
            <AnalyticsProvider posthogKey={ANALYTICS_KEY} posthogHost={ANALYTICS_HOST}>
              <AnalyticsIdentity />
              <App />
              <ConsentBanner />
            </AnalyticsProvider>
          </AuthProvider>
        </ThemeProvider>
      </Sentry.ErrorBoundary>
    </StrictMode>
  );
}
