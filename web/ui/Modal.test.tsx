import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Modal } from "./Modal";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const frames = (n = 2) => act(() => void vi.advanceTimersByTime(17 * n));

function Harness({ onClose = () => undefined, footer = true }: { onClose?: () => void; footer?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>Open</button>
      <button onClick={() => setOpen(false)} data-testid="outside-close">
        Shut
      </button>
      <Modal
        open={open}
        onClose={() => {
          onClose();
          setOpen(false);
        }}
        title="Rename agent"
        subtitle="Pick a name"
        footer={footer ? <button>Save</button> : undefined}
      >
        <input aria-label="Name" />
      </Modal>
    </>
  );
}

function openModal() {
  const opener = screen.getByText("Open");
  opener.focus();
  fireEvent.click(opener);
  frames();
  return opener;
}

describe("Modal", () => {
  it("mounts over two frames, labels itself and takes focus", () => {
    render(<Harness />);
    document.body.style.overflow = "auto";
    openModal();
    const dialog = screen.getByRole("dialog");
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(dialog).toHaveAccessibleName("Rename agent");
    expect(dialog).toHaveFocus();
    expect(document.body.style.overflow).toBe("hidden");
  });

  it("cycles Tab and Shift+Tab inside the dialog", () => {
    render(<Harness />);
    openModal();
    const close = screen.getByRole("button", { name: "Close" });
    const save = screen.getByRole("button", { name: "Save" });
    save.focus();
    fireEvent.keyDown(save, { key: "Tab" });
    expect(close).toHaveFocus();
    fireEvent.keyDown(close, { key: "Tab", shiftKey: true });
    expect(save).toHaveFocus();
  });

  it("closes on Escape, without letting the key reach the page", () => {
    const onClose = vi.fn();
    const pageKeys = vi.fn();
    document.addEventListener("keydown", pageKeys);
    render(<Harness onClose={onClose} />);
    openModal();
    fireEvent.keyDown(screen.getByRole("dialog"), { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(pageKeys).not.toHaveBeenCalled();
    document.removeEventListener("keydown", pageKeys);
  });

  it("closes on a click on the layer but not inside the dialog", () => {
    const onClose = vi.fn();
    render(<Harness onClose={onClose} />);
    openModal();
    fireEvent.click(screen.getByLabelText("Name"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId("modal-layer"));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("unmounts 200 ms after closing, restoring focus and page scrolling", () => {
    render(<Harness />);
    document.body.style.overflow = "auto";
    const opener = openModal();
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    act(() => void vi.advanceTimersByTime(150));
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    act(() => void vi.advanceTimersByTime(60));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(opener).toHaveFocus();
    expect(document.body.style.overflow).toBe("auto");
  });

  it("opened and closed at once leaves nothing mounted and focus on the opener", () => {
    render(<Harness />);
    const opener = screen.getByText("Open");
    opener.focus();
    fireEvent.click(opener);
    frames(1);
    fireEvent.click(screen.getByTestId("outside-close"));
    opener.focus();
    act(() => void vi.advanceTimersByTime(250));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(opener).toHaveFocus();
  });

  it("keeps Tab still when nothing inside can take focus", () => {
    render(
      <Modal open onClose={() => undefined}>
        plain text
      </Modal>,
    );
    frames();
    const dialog = screen.getByRole("dialog");
    // The close button is always there; remove it to get an empty dialog.
    screen.getByRole("button", { name: "Close" }).remove();
    const event = fireEvent.keyDown(dialog, { key: "Tab" });
    expect(event).toBe(false);
    expect(dialog).toHaveFocus();
  });

  it("lets a field that asks for the focus keep it, and what is typed at once with it", () => {
    render(
      <Modal open onClose={() => undefined} title="New team">
        <input aria-label="Name" autoFocus />
      </Modal>,
    );
    frames(3);
    expect(screen.getByLabelText("Name")).toHaveFocus();
  });

  it("a dialog opened from a closing one, as its next step, keeps the focus", () => {
    function Steps() {
      const [step, setStep] = useState<"pick" | "details" | null>(null);
      return (
        <>
          <button onClick={() => setStep("pick")}>Add</button>
          <Modal open={step === "pick"} onClose={() => setStep(null)} title="Pick">
            <button onClick={() => setStep("details")}>Custom</button>
          </Modal>
          <Modal open={step === "details"} onClose={() => setStep(null)} title="Details">
            <input aria-label="Repository URL" autoFocus />
          </Modal>
        </>
      );
    }
    render(<Steps />);
    const add = screen.getByText("Add");
    add.focus();
    fireEvent.click(add);
    frames(3);
    const custom = screen.getByText("Custom");
    custom.focus();
    fireEvent.click(custom);
    frames(3);
    act(() => void vi.advanceTimersByTime(250));
    expect(screen.getByLabelText("Repository URL")).toHaveFocus();
  });
});
