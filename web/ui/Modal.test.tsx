import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState, type ReactElement } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Modal } from "./Modal";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const frames = (n = 2) => act(() => void vi.advanceTimersByTime(17 * n));

/** Focuses and presses the control with this text, then lets the dialog it opens enter. */
function pressToOpen(text: string) {
  const control = screen.getByText(text);
  control.focus();
  fireEvent.click(control);
  frames(3);
  return control;
}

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
  it("mounts and starts in its first text field in the commit that opens it, labels itself and hides the page's scrolling", () => {
    render(<Harness />);
    document.body.style.overflow = "auto";
    const opener = screen.getByText("Open");
    opener.focus();
    fireEvent.click(opener);
    // No frame drawn yet: a busy page may draw its next one long after.
    expect(screen.getByLabelText("Name")).toHaveFocus();
    frames(2);
    const dialog = screen.getByRole("dialog");
    expect(dialog).toHaveAttribute("aria-modal", "true");
    expect(dialog).toHaveAccessibleName("Rename agent");
    expect(screen.getByLabelText("Name")).toHaveFocus();
    expect(document.body.style.overflow).toBe("hidden");
  });

  it("without a text field takes the focus itself", () => {
    render(
      <Modal open onClose={() => undefined} title="Remove">
        <input type="checkbox" aria-label="Also its files" />
        <button>Remove</button>
      </Modal>,
    );
    frames();
    expect(screen.getByRole("dialog")).toHaveFocus();
  });

  describe("fields that arrive after a read", () => {
    function LateFields({ loaded }: { loaded: boolean }) {
      return (
        <Modal open onClose={() => undefined} title="Edit connection">
          <button>Refresh manifest</button>
          {loaded ? <input aria-label="API key" /> : <p>Loading connection fields</p>}
        </Modal>
      );
    }

    // The dialog hears of new content once the commit's microtasks have run.
    const arrive = (rerender: (ui: ReactElement) => void) => act(async () => rerender(<LateFields loaded />));

    it("the first takes the focus as it appears, so what is typed then lands in it", async () => {
      const { rerender } = render(<LateFields loaded={false} />);
      frames(3);
      expect(screen.getByRole("dialog")).toHaveFocus();
      await arrive(rerender);
      expect(screen.getByLabelText("API key")).toHaveFocus();
    });

    it("leave the focus where the user moved it", async () => {
      const { rerender } = render(<LateFields loaded={false} />);
      frames(3);
      const refresh = screen.getByText("Refresh manifest");
      fireEvent.pointerDown(refresh);
      refresh.focus();
      await arrive(rerender);
      expect(refresh).toHaveFocus();
    });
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

  describe("a dialog that hands over to its next step", () => {
    /** A picker that steps aside for its details dialog; cancelling the details brings it back. */
    function Steps() {
      const [step, setStep] = useState<"pick" | "details" | null>(null);
      return (
        <>
          <button onClick={() => setStep("pick")}>Add</button>
          <Modal open={step === "pick"} onClose={() => setStep(null)} title="Pick">
            <input aria-label="Search" />
            <button onClick={() => setStep("details")}>Custom</button>
          </Modal>
          <Modal open={step === "details"} onClose={() => setStep("pick")} title="Details">
            <input aria-label="Repository URL" autoFocus />
            <button onClick={() => setStep(null)}>Create</button>
          </Modal>
        </>
      );
    }

    const leave = () => act(() => void vi.advanceTimersByTime(250));
    const dialogNamed = (name: string) => screen.queryByRole("dialog", { name });

    /** The picker may still be leaving, or gone, when the details step ends. */
    const PICKER_GONE = [
      ["once the picker has left", true],
      ["while the picker is still leaving", false],
    ] as const;

    function toDetails(pickerGone: boolean) {
      render(<Steps />);
      const add = pressToOpen("Add");
      pressToOpen("Custom");
      if (pickerGone) leave();
      return add;
    }

    it("gives the focus to the details dialog", () => {
      toDetails(true);
      expect(dialogNamed("Pick")).toBeNull();
      expect(screen.getByLabelText("Repository URL")).toHaveFocus();
    });

    it.each(PICKER_GONE)("gives the page its scrolling back when the last one goes, done %s", (_, pickerGone) => {
      document.body.style.overflow = "auto";
      toDetails(pickerGone);
      fireEvent.click(screen.getByText("Create"));
      leave();
      expect(screen.queryByRole("dialog")).toBeNull();
      expect(document.body.style.overflow).toBe("auto");
    });

    it.each(PICKER_GONE)("cancelled %s, brings the picker back, which closing gives the focus back to its opener", (_, pickerGone) => {
      const add = toDetails(pickerGone);
      fireEvent.keyDown(screen.getByLabelText("Repository URL"), { key: "Escape" });
      frames(3);
      const picker = dialogNamed("Pick")!;
      expect(picker.contains(document.activeElement)).toBe(true);
      leave();
      expect(dialogNamed("Details")).toBeNull();
      fireEvent.keyDown(document.activeElement!, { key: "Escape" });
      leave();
      expect(screen.queryByRole("dialog")).toBeNull();
      expect(add).toHaveFocus();
    });

    it.each(PICKER_GONE)("finished %s, gives the focus back to what opened the picker", (_, pickerGone) => {
      const add = toDetails(pickerGone);
      fireEvent.click(screen.getByText("Create"));
      leave();
      expect(screen.queryByRole("dialog")).toBeNull();
      expect(add).toHaveFocus();
    });
  });

  describe("the focus never falls out of an open dialog", () => {
    /** A list dialog whose "New" opens an editor its owner drops at once on close. */
    function Nested({ openerGoes = false }: { openerGoes?: boolean }) {
      const [list, setList] = useState(false);
      const [editor, setEditor] = useState(false);
      return (
        <>
          <button onClick={() => setList(true)}>Secrets</button>
          <Modal open={list} onClose={() => setList(false)} title="Secrets">
            {!(openerGoes && editor) && <button onClick={() => setEditor(true)}>New</button>}
            {editor && (
              <Modal open onClose={() => setEditor(false)} title="New secret">
                <input aria-label="Name" />
              </Modal>
            )}
          </Modal>
        </>
      );
    }

    function openEditor(openerGoes = false) {
      render(<Nested openerGoes={openerGoes} />);
      pressToOpen("Secrets");
      const newButton = pressToOpen("New");
      expect(screen.getByLabelText("Name")).toHaveFocus();
      return newButton;
    }

    it.each([
      ["gives it back to its opener", false],
      ["gives it to the dialog under it when the opener is gone", true],
    ])("a dialog its owner drops while open %s", (_, openerGoes) => {
      const newButton = openEditor(openerGoes);
      fireEvent.keyDown(screen.getByLabelText("Name"), { key: "Escape" });
      expect(screen.queryByRole("dialog", { name: "New secret" })).toBeNull();
      expect(openerGoes ? screen.getByRole("dialog", { name: "Secrets" }) : newButton).toHaveFocus();
      // The dialog under it hears Escape again.
      fireEvent.keyDown(document.activeElement!, { key: "Escape" });
      act(() => void vi.advanceTimersByTime(250));
      expect(screen.queryByRole("dialog")).toBeNull();
      expect(screen.getByText("Secrets")).toHaveFocus();
    });

    it("a dialog whose field goes as it leaves gives the focus back to its opener, though the dialog under it took the fallen focus meanwhile", async () => {
      /** The owner clears the editor's form on close and shows its list again, while the editor still leaves. */
      function Clearing() {
        const [list, setList] = useState(false);
        const [editor, setEditor] = useState(false);
        return (
          <>
            <button onClick={() => setList(true)}>Secrets</button>
            <Modal open={list} onClose={() => setList(false)} title="Secrets">
              <button onClick={() => setEditor(true)}>New</button>
              {editor ? <p>Adding a secret</p> : <ul aria-label="Secrets list" />}
              <Modal open={editor} onClose={() => setEditor(false)} title="New secret">
                {editor && <input aria-label="Name" />}
              </Modal>
            </Modal>
          </>
        );
      }
      render(<Clearing />);
      pressToOpen("Secrets");
      const newButton = pressToOpen("New");
      expect(screen.getByLabelText("Name")).toHaveFocus();
      fireEvent.keyDown(screen.getByLabelText("Name"), { key: "Escape" });
      // Lets the dialog under it see its list change and take the fallen focus.
      await act(async () => undefined);
      frames();
      expect(screen.getByRole("dialog", { name: "Secrets" })).toHaveFocus();
      await act(async () => void vi.advanceTimersByTime(250));
      expect(screen.queryByRole("dialog", { name: "New secret" })).toBeNull();
      expect(newButton).toHaveFocus();
    });

    it("Escape and Tab pressed while the focus is on the page body reach the innermost dialog", () => {
      openEditor();
      (document.activeElement as HTMLElement).blur();
      fireEvent.keyDown(document.body, { key: "Tab" });
      expect(screen.getByRole("dialog", { name: "New secret" }).contains(document.activeElement)).toBe(true);
      (document.activeElement as HTMLElement).blur();
      fireEvent.keyDown(document.body, { key: "Escape" });
      expect(screen.queryByRole("dialog", { name: "New secret" })).toBeNull();
      expect(screen.getByRole("dialog", { name: "Secrets" })).toBeInTheDocument();
    });

    it("a focused button that goes busy hands the focus to its dialog at once", async () => {
      function Busy() {
        const [busy, setBusy] = useState(false);
        return (
          <Modal open onClose={() => undefined} title="Add limit">
            <button disabled={busy} onClick={() => setBusy(true)}>
              Create
            </button>
          </Modal>
        );
      }
      render(<Busy />);
      frames();
      const create = screen.getByText("Create");
      create.focus();
      fireEvent.click(create);
      // The observer's microtask, no timer.
      await act(() => Promise.resolve());
      expect(screen.getByRole("dialog")).toHaveFocus();
    });
  });
});
