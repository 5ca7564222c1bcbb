import * as Sentry from "@sentry/react";
import { fireEvent, render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { PERSISTED_CACHE_KEY } from "../api";
import { ErrorFallback } from "./ErrorFallback";

function Broken(): never {
  throw new Error("render failed");
}

it("a rendering error below the boundary replaces the UI with the fallback, drops the persisted cache, and Reload reloads", () => {
  const reload = vi.fn();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  const location = window.location;
  Object.defineProperty(window, "location", { configurable: true, value: { ...location, reload } });
  localStorage.setItem(PERSISTED_CACHE_KEY, "{}");
  try {
    render(
      <Sentry.ErrorBoundary fallback={<ErrorFallback />}>
        <p>app</p>
        <Broken />
      </Sentry.ErrorBoundary>,
    );
    expect(screen.queryByText("app")).toBeNull();
    expect(screen.getByRole("heading", { name: "Something went wrong" })).toBeInTheDocument();
    expect(
      screen.getByText(
        "Zelm desktop hit an unexpected error. Try restarting the app. If this keeps happening, please reach out to support.",
      ),
    ).toBeInTheDocument();
    // Reload starts from the platform, not from the answer that may have crashed the window.
    expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Reload" }));
    expect(reload).toHaveBeenCalledTimes(1);
  } finally {
    Object.defineProperty(window, "location", { configurable: true, value: location });
    vi.restoreAllMocks();
  }
});
