import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Secret, SecretSummary } from "../../api/groups";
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

  it("puts the cursor in the name as the dialog opens, or once a late stored secret enables it", async () => {
    vi.useFakeTimers();
    try {
      // The dialog mounts and enters over a few frames.
      const frames = async () => {
        for (let frame = 0; frame < 5; frame++) await vi.advanceTimersByTimeAsync(17);
      };
      const created = render(editor({ mode: "create", existing: undefined }));
      await frames();
      expect(screen.getByLabelText("Name")).toHaveFocus();
      created.unmount();

      const edited = render(editor({ aggregateLoading: true }));
      await frames();
      expect(screen.getByRole("dialog")).toHaveFocus();
      edited.rerender(editor({ aggregate: stored }));
      expect(screen.getByLabelText("Name")).toHaveFocus();
    } finally {
      vi.useRealTimers();
    }
  });

  it("leaves the user where he is in the form when the stored secret arrives", async () => {
    const history = <button type="button">Show history</button>;
    const view = render(editor({ aggregateLoading: true, historySlot: history }));
    const inHistory = await screen.findByRole("button", { name: "Show history" });
    inHistory.focus();
    view.rerender(editor({ aggregate: stored, historySlot: history }));
    expect(screen.getByLabelText("Name")).toBeEnabled();
    expect(inHistory).toHaveFocus();
  });
});
