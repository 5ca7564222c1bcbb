import { render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Secret, SecretSummary } from "../../api/groups";
import { MODAL_TRANSITION_MS } from "../../ui";
import { SecretEditor, type SecretEditorProps } from "./SecretEditor";

const summary: SecretSummary = { secretId: "sec_db0001", secretName: "analytics-db", category: "database", fieldKeys: ["host"], tags: [] };
const stored: Secret = {
  secretId: "sec_db0001",
  secretName: "analytics-db",
  description: "Primary",
  category: "database",
  tags: [],
  fields: [{ key: "host", sensitivity: "plaintext", value: "db.internal" }],
} as Secret;

function editor(over: Partial<SecretEditorProps>) {
  const props: SecretEditorProps = {
    mode: "edit",
    existing: summary,
    onClose: vi.fn(),
    onCreate: vi.fn(),
    onUpdateMetadata: vi.fn(),
    onSetField: vi.fn(),
    onRemoveField: vi.fn(),
    onSaved: vi.fn(),
    ...over,
  };
  return <SecretEditor {...props} />;
}

describe("SecretEditor", () => {
  it("takes no typing until the stored secret fills the form, and is not filled again by a refetch", async () => {
    const view = render(editor({ aggregateLoading: true }));
    // The dialog mounts over two frames.
    expect(await screen.findByLabelText("Description")).toBeDisabled();
    expect(screen.getByText("Loading fields…")).toBeInTheDocument();

    view.rerender(editor({ aggregate: stored }));
    const description = screen.getByLabelText("Description");
    expect(description).toBeEnabled();
    expect(description).toHaveValue("Primary");

    // A refetch brings a changed secret; the form is not filled again.
    view.rerender(editor({ aggregate: { ...stored, description: "Changed elsewhere" } }));
    expect(screen.getByLabelText("Description")).toHaveValue("Primary");
  });

  it("puts the cursor in the name once open, but not when the user is already in another field", async () => {
    const view = render(editor({ mode: "create", existing: undefined }));
    await waitFor(() => expect(screen.getByLabelText("Name")).toHaveFocus());
    view.unmount();

    // On the dialog's own clock, so a slow machine cannot let the name's
    // timer fire before the user is in another field.
    vi.useFakeTimers();
    try {
      render(editor({ mode: "create", existing: undefined }));
      // The dialog takes focus once it has entered, a few frames in.
      const dialogFocused = () => document.activeElement?.getAttribute("role") === "dialog";
      for (let frame = 0; frame < 10 && !dialogFocused(); frame++) await vi.advanceTimersByTimeAsync(16);
      expect(screen.getByRole("dialog")).toHaveFocus();
      const description = screen.getByLabelText("Description");
      description.focus();
      await vi.advanceTimersByTimeAsync(MODAL_TRANSITION_MS + 50);
      expect(description).toHaveFocus();
    } finally {
      vi.useRealTimers();
    }
  });
});
