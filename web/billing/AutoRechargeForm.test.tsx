import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { AutoRechargeForm } from "./AutoRechargeForm";
import type { AutoRechargeSettings } from "./autoRecharge";

const STORED: AutoRechargeSettings = { enabled: true, thresholdUsd: 10, amountUsd: 25 };

const save = () => screen.getByRole<HTMLButtonElement>("button", { name: "Save" });
const toggle = () => screen.getByRole<HTMLInputElement>("switch", { name: "Auto-Recharge" });

describe("auto-recharge form", () => {
  it.each([
    ["settings that could not be read", "The platform sent settings this app cannot read"],
    ["settings not read yet", null],
  ])("offers nothing to save over %s", (_name, loadError) => {
    render(<AutoRechargeForm config={null} loadError={loadError} onSave={vi.fn()} />);
    expect(save()).toBeDisabled();
    expect(toggle()).toBeDisabled();
    if (loadError) expect(screen.getByRole("alert")).toHaveTextContent(loadError);
  });

  it("shows the stored settings once they arrive after a failed read, and saves them as shown", async () => {
    const onSave = vi.fn(async () => {});
    const { rerender } = render(<AutoRechargeForm config={null} loadError="Request failed" onSave={onSave} />);
    rerender(<AutoRechargeForm config={STORED} loadError={null} onSave={onSave} />);

    expect(toggle()).toBeChecked();
    expect(screen.getByLabelText<HTMLInputElement>("Recharge when below $").value).toBe("10");
    expect(screen.getByLabelText<HTMLInputElement>("Top up by $").value).toBe("25");
    fireEvent.click(save());
    expect(onSave).toHaveBeenCalledWith(STORED);
  });

  it("starts over from settings that changed, and keeps an edit while they stay the same", () => {
    const { rerender } = render(<AutoRechargeForm config={STORED} onSave={vi.fn()} />);
    fireEvent.change(screen.getByLabelText("Top up by $"), { target: { value: "40" } });
    rerender(<AutoRechargeForm config={{ ...STORED }} onSave={vi.fn()} />);
    expect(screen.getByLabelText<HTMLInputElement>("Top up by $").value).toBe("40");
    rerender(<AutoRechargeForm config={{ ...STORED, amountUsd: 30 }} onSave={vi.fn()} />);
    expect(screen.getByLabelText<HTMLInputElement>("Top up by $").value).toBe("30");
  });
});
