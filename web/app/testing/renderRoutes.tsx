// Renders the route table at a path, signed in or not, over a stubbed
// platform that answers the few requests the frame makes.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { render } from "@testing-library/react";
import { MemoryRouter, useLocation } from "react-router";
import { vi } from "vitest";
import { ThemeProvider } from "../../ui/theme";
import { AppRoutes } from "../routes";

export interface PlatformAnswers {
  /** `completed` of the onboarding status; an Error makes the request fail. */
  onboarding?: boolean | Error;
  /** The raw subscription status; "active" unless given. */
  subscription?: string;
  /** The subscription answer's whole data, in place of one made of `subscription`. */
  subscriptionData?: unknown;
}

export function stubPlatform(answers: PlatformAnswers = {}) {
  const paths: string[] = [];
  vi.stubGlobal(
    "fetch",
    vi.fn(async (input: RequestInfo | URL) => {
      const path = new URL(String(input instanceof Request ? input.url : input)).pathname;
      paths.push(path);
      if (path.endsWith("/auth/onboarding/status")) {
        if (answers.onboarding instanceof Error) throw answers.onboarding;
        return Response.json({ data: { completed: answers.onboarding ?? true } });
      }
      if (path.endsWith("/auth/subscription")) {
        const data = "subscriptionData" in answers ? answers.subscriptionData : { status: answers.subscription ?? "active", tier: null };
        return Response.json({ data });
      }
      return Response.json({ data: { agents: [] } });
    }),
  );
  return { paths };
}

function LocationProbe() {
  const location = useLocation();
  return <output data-testid="location">{location.pathname + location.search}</output>;
}

export function renderRoutes(path: string) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <ThemeProvider>
        <MemoryRouter initialEntries={[path]}>
          <LocationProbe />
          <AppRoutes />
        </MemoryRouter>
      </ThemeProvider>
    </QueryClientProvider>,
  );
}
