import { act, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { ErrorMessage } from "./ErrorMessage";

describe("ErrorMessage", () => {
  it.each(["inline", "box"] as const)("%s: offers Retry only when it can read again", (variant) => {
    const { rerender } = render(<ErrorMessage variant={variant}>Couldn't load usage</ErrorMessage>);
    expect(screen.queryByRole("button")).toBeNull();
    rerender(
      <ErrorMessage variant={variant} onRetry={() => undefined}>
        Couldn't load usage
      </ErrorMessage>,
    );
    expect(screen.getByRole("alert")).toContainElement(screen.getByRole("button", { name: "Retry" }));
  });

  it.each([
    ["answers", (settle: { resolve: () => void }) => settle.resolve()],
    ["fails again", (settle: { reject: () => void }) => settle.reject()],
  ])("Retry is busy and takes no second press while the read it started runs, and is offered again once it %s", async (_, end) => {
    const settle = {} as { resolve: () => void; reject: () => void };
    const onRetry = vi.fn(() => new Promise<void>((resolve, reject) => Object.assign(settle, { resolve, reject })));
    render(<ErrorMessage onRetry={onRetry}>Couldn't load usage</ErrorMessage>);
    const retry = screen.getByRole("button", { name: "Retry" });
    fireEvent.click(retry);
    expect(retry).toBeDisabled();
    fireEvent.click(retry);
    expect(onRetry).toHaveBeenCalledTimes(1);
    await act(async () => end(settle));
    expect(retry).toBeEnabled();
    fireEvent.click(retry);
    expect(onRetry).toHaveBeenCalledTimes(2);
  });
});
