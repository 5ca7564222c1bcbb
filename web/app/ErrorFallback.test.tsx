import * as Sentry from "@sentry/react";
import { fireEvent, render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { ErrorFallback } from "./ErrorFallback";

function Broken(): never {
  throw new Error("render failed");
}

it("a rendering error below the boundary replaces the UI with the fallback, whose Reload reloads", () => {
  const reload = vi.fn();
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  const location = window.location;
  Object.defineProperty(window, "location", { configurable: true, value: { ...location, reload } });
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
    fireEvent.click(screen.getByRole("button", { name: "Reload" }));
    expect(reload).toHaveBeenCalledTimes(1);
  } finally {
    Object.defineProperty(window, "location", { configurable: true, value: location });
    vi.restoreAllMocks();
  }
});
