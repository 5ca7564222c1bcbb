import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { UsageLimits } from "./UsageLimits";

const stored = { limitId: "lim_1", scopeType: "tenant", limitPerDayUsd: 20 };
const noop = () => Promise.resolve();

async function openDialog(name: "Add Limit" | "Edit") {
  fireEvent.click(screen.getByRole("button", { name }));
  return screen.findByRole("dialog");
}

describe("usage limit dialog", () => {
  it("reopening after a cancel shows the stored caps, not the abandoned edit", async () => {
    render(<UsageLimits scopeType="tenant" limits={[stored]} onCreate={noop} onUpdate={noop} onDelete={noop} />);
    await openDialog("Edit");
    fireEvent.change(screen.getByLabelText("Daily ($)"), { target: { value: "99" } });
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await openDialog("Edit");
    expect(screen.getByLabelText<HTMLInputElement>("Daily ($)").value).toBe("20");
  });

  it("a failed save stays open with the reason and the typed caps", async () => {
    const onCreate = vi.fn(() => Promise.reject(new Error("Caps must be positive numbers")));
    render(<UsageLimits scopeType="tenant" limits={[]} onCreate={onCreate} onUpdate={noop} onDelete={noop} />);
    await openDialog("Add Limit");
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Create" }).disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Hourly ($)"), { target: { value: "0.5" } });
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    expect(await screen.findByText("Caps must be positive numbers")).toBeInTheDocument();
    expect(onCreate).toHaveBeenCalledWith({ scopeType: "tenant", limitPerHourUsd: 0.5 }, { signal: expect.any(AbortSignal) });
    expect(screen.getByLabelText<HTMLInputElement>("Hourly ($)").value).toBe("0.5");
  });

  it.each([
    ["Cancel", () => fireEvent.click(screen.getByRole("button", { name: "Cancel" }))],
    ["Escape", () => fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" })],
    ["the close button", () => fireEvent.click(screen.getByRole("button", { name: "Close" }))],
  ])("%s while a save gets no answer gives it up, and Add Limit saves anew", async (_way, leave) => {
    const signals: (AbortSignal | undefined)[] = [];
    const onCreate = vi.fn((_limit: unknown, options?: { signal?: AbortSignal }) => {
      signals.push(options?.signal);
      return new Promise<void>(() => {});
    });
    render(<UsageLimits scopeType="tenant" limits={[]} onCreate={onCreate} onUpdate={noop} onDelete={noop} />);
    await openDialog("Add Limit");
    fireEvent.change(screen.getByLabelText("Hourly ($)"), { target: { value: "1" } });
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    await screen.findByRole("button", { name: "Saving..." });
    expect(screen.getByRole("button", { name: "Cancel" })).toBeEnabled();

    leave();
    expect(signals[0]?.aborted).toBe(true);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());

    await openDialog("Add Limit");
    fireEvent.change(screen.getByLabelText("Hourly ($)"), { target: { value: "2" } });
    fireEvent.click(screen.getByRole("button", { name: "Create" }));
    await waitFor(() => expect(onCreate).toHaveBeenCalledTimes(2));
    expect(onCreate).toHaveBeenLastCalledWith({ scopeType: "tenant", limitPerHourUsd: 2 }, { signal: expect.any(AbortSignal) });
  });

  it("a failed delete ends the row's busy state", async () => {
    const onDelete = vi.fn(() => Promise.reject(new Error("nope")));
    render(<UsageLimits scopeType="tenant" limits={[stored]} onCreate={noop} onUpdate={noop} onDelete={onDelete} />);
    fireEvent.click(screen.getByRole("button", { name: "Delete" }));
    expect(screen.getByRole<HTMLButtonElement>("button", { name: "Deleting" }).disabled).toBe(true);
    expect(await screen.findByRole("button", { name: "Delete" })).toBeEnabled();
  });
});
