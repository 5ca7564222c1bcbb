import * as Sentry from "@sentry/react";
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { PERSISTED_CACHE_KEY } from "../api";
import { useUnsavedEdit } from "../ui";
import { ErrorFallback, RethrowRouteError } from "./ErrorFallback";

function Broken(): never {
  throw new Error("render failed");
}

const reload = vi.fn();
const location = window.location;
beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  Object.defineProperty(window, "location", { configurable: true, value: { ...location, reload } });
});
afterEach(() => {
  Object.defineProperty(window, "location", { configurable: true, value: location });
  reload.mockReset();
  vi.restoreAllMocks();
});

const crashScreen = () => screen.getByRole("heading", { name: "Something went wrong" });

it("a rendering error below the boundary replaces the UI with the fallback, drops the persisted cache, and Reload reloads", async () => {
  localStorage.setItem(PERSISTED_CACHE_KEY, "{}");
  render(
    <Sentry.ErrorBoundary fallback={<ErrorFallback />}>
      <p>app</p>
      <Broken />
    </Sentry.ErrorBoundary>,
  );
  expect(screen.queryByText("app")).toBeNull();
  expect(crashScreen()).toBeInTheDocument();
  expect(
    screen.getByText(
      "Zelm desktop hit an unexpected error. Try restarting the app. If this keeps happening, please reach out to support.",
    ),
  ).toBeInTheDocument();
  // Reload starts from the platform, not from the answer that may have crashed the window.
  expect(localStorage.getItem(PERSISTED_CACHE_KEY)).toBeNull();
  fireEvent.click(screen.getByRole("button", { name: "Reload" }));
  await waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
});

it("a page that fails to render under the router reaches the same crash screen", () => {
  const router = createMemoryRouter([{ path: "*", element: <Broken />, errorElement: <RethrowRouteError /> }]);
  render(
    <Sentry.ErrorBoundary fallback={<ErrorFallback />}>
      <RouterProvider router={router} />
    </Sentry.ErrorBoundary>,
  );
  expect(crashScreen()).toBeInTheDocument();
});

it("Reload asks about an edit still open before it reloads, and Keep editing stays", async () => {
  const discard = vi.fn();
  function OpenEdit() {
    return useUnsavedEdit(true, "plan.md", discard).dialog;
  }
  render(
    <>
      <ErrorFallback />
      <OpenEdit />
    </>,
  );
  const reloadButton = screen.getByRole("button", { name: "Reload" });
  fireEvent.click(reloadButton);
  fireEvent.click(within(await screen.findByRole("dialog", { name: "Discard unsaved changes?" })).getByRole("button", { name: "Keep editing" }));
  await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  expect(reload).not.toHaveBeenCalled();
  expect(discard).not.toHaveBeenCalled();

  fireEvent.click(reloadButton);
  fireEvent.click(within(await screen.findByRole("dialog", { name: "Discard unsaved changes?" })).getByRole("button", { name: "Discard" }));
  await waitFor(() => expect(reload).toHaveBeenCalledTimes(1));
  expect(discard).toHaveBeenCalledTimes(1);
});
