import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { MAX_FORMATTED_CHARS } from "../../chat/ui";
import { LIVE_PREVIEW_CHARS, MAX_EDITED_CHARS, PREVIEW_PAUSE_MS } from "./DocText";
import { KnowledgeDocs, type KnowledgeDocsProps } from "./KnowledgeDocs";

const doc = (filePath: string) => ({ filePath, fileName: filePath.split("/").pop()!, size: 2048, updatedAt: "2026-02-01T00:00:00Z" });

function docs(props: Partial<KnowledgeDocsProps>) {
  const all: KnowledgeDocsProps = {
    docs: [doc("guide.md"), doc("data.csv")],
    docsLoading: false,
    selectedPath: "guide.md",
    onSelectDoc: vi.fn(),
    docContent: "# Guide",
    docContentLoading: false,
    onSaveDoc: vi.fn().mockResolvedValue(undefined),
    onUploadDoc: vi.fn().mockResolvedValue(undefined),
    onDeleteDoc: vi.fn().mockResolvedValue(undefined),
    revisions: [],
    revisionsLoading: false,
    onLoadRevisions: vi.fn(),
    onRestore: vi.fn().mockResolvedValue(undefined),
    renderDiff: () => null,
    ...props,
  };
  render(<KnowledgeDocs {...all} />);
  return all;
}

const edit = () => screen.queryByRole("button", { name: "Edit" });

describe("KnowledgeDocs", () => {
  it.each<[string, Partial<KnowledgeDocsProps>, boolean]>([
    ["a loaded Markdown document can be edited", {}, true],
    ["an empty Markdown document that loaded can be edited", { docContent: "" }, true],
    ["not while its text loads", { docContent: undefined, docContentLoading: true }, false],
    ["not after its text failed to load", { docContent: undefined, docContentError: "Failed to load document (500)" }, false],
    ["never a document that is not Markdown", { selectedPath: "data.csv", docContent: "a,b" }, false],
    ["as long as the editor keeps up with typing", { docContent: "x".repeat(MAX_EDITED_CHARS) }, true],
    ["not one longer, whose every key would wait", { docContent: "x".repeat(MAX_EDITED_CHARS + 1) }, false],
    ["not one too large to read here", { docContent: undefined, docContentTooLarge: true }, false],
  ])("%s", (_name, props, editable) => {
    docs(props);
    expect(edit() !== null).toBe(editable);
  });

  it("a list the platform never finished shows what arrived under its error", () => {
    docs({ selectedPath: null, docsUnfinished: "The list did not end." });
    expect(screen.getByRole("alert")).toHaveTextContent("The list did not end.");
    expect(screen.getByText("guide.md")).toBeInTheDocument();
    expect(screen.getByText("data.csv")).toBeInTheDocument();
  });

  it("a failed load names the failure instead of an empty document", () => {
    docs({ docContent: undefined, docContentError: "Failed to load document (500)" });
    expect(screen.getByText("Unable to load document content.")).toBeInTheDocument();
    expect(screen.getByRole("alert")).toHaveTextContent("Failed to load document (500)");
  });

  it("a failed read offers Retry, which reads again", () => {
    const onRetryDocContent = vi.fn();
    docs({ docContent: undefined, docContentError: "The transfer stopped making progress", onRetryDocContent });
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(onRetryDocContent).toHaveBeenCalledTimes(1);
  });

  it("a document too large to read here offers a download, and says why one could not be opened", async () => {
    const onDownloadDoc = vi.fn().mockRejectedValueOnce(new Error("The download link is not a web address.")).mockResolvedValueOnce(undefined);
    docs({ docs: [{ ...doc("big.md"), size: 12 * 1024 * 1024 }], selectedPath: "big.md", docContent: undefined, docContentTooLarge: true, onDownloadDoc });
    expect(screen.getByText("File is too large for inline preview")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Download file (12 MB)" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("The download link is not a web address.");
    await waitFor(() => {
      fireEvent.click(screen.getByRole("button", { name: "Download file (12 MB)" }));
      expect(onDownloadDoc).toHaveBeenCalledTimes(2);
    });
    expect(onDownloadDoc).toHaveBeenLastCalledWith("big.md");
    await waitFor(() => expect(screen.queryByRole("alert")).toBeNull());
  });

  it.each([
    ["a Markdown document longer than the formatting bound", "guide.md", "# Title **bold**\n".repeat(MAX_FORMATTED_CHARS / 16 + 1)],
    ["a text document of any length", "data.csv", "a,b\n".repeat(2_000)],
  ])("%s shows as plain text in parts that hold all of it", (_name, selectedPath, text) => {
    docs({ selectedPath, docContent: text });
    const parts = Array.from(screen.getByTestId("knowledge-doc").querySelectorAll(".chat-plain-part"), (part) => part.textContent);
    expect(parts.length).toBeGreaterThan(1);
    expect(parts.join("")).toBe(text);
    expect(screen.getByTestId("knowledge-doc").querySelector("strong, [data-level]")).toBeNull();
  });

  it.each([
    ["follows every key of a short text", LIVE_PREVIEW_CHARS - 100, true],
    ["waits for a pause in typing in a long one", LIVE_PREVIEW_CHARS + 1, false],
  ])("the editor's preview %s", (_name, length, live) => {
    vi.useFakeTimers();
    try {
      docs({ docContent: "x".repeat(length) });
      fireEvent.click(edit()!);
      const preview = () => screen.getByLabelText("Preview").textContent ?? "";
      fireEvent.change(screen.getByLabelText("Contents of guide.md"), { target: { value: `typed ${"x".repeat(length)}` } });
      expect(preview().startsWith("typed")).toBe(live);
      act(() => vi.advanceTimersByTime(PREVIEW_PAUSE_MS));
      expect(preview().startsWith("typed")).toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });

  it("a failed save keeps the edit and says why; the save goes to the document's own path", async () => {
    const onSaveDoc = vi.fn().mockRejectedValue(new Error("Save failed (403)"));
    docs({ docs: [doc("guides/guide.md")], selectedPath: "guides/guide.md", onSaveDoc });
    fireEvent.click(edit()!);
    fireEvent.change(screen.getByLabelText("Contents of guide.md"), { target: { value: "# Guide v2" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Save failed (403)");
    expect(screen.getByLabelText("Contents of guide.md")).toHaveValue("# Guide v2");
    expect(onSaveDoc).toHaveBeenCalledWith({ fileName: "guides/guide.md", content: "# Guide v2" });
  });

  it("a failed delete keeps the confirmation and the selection", async () => {
    const props = docs({ onDeleteDoc: vi.fn().mockRejectedValue(new Error("Delete failed")) });
    fireEvent.click(screen.getByRole("button", { name: "Delete document" }));
    fireEvent.click(screen.getByRole("button", { name: "Confirm delete" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Delete failed");
    expect(screen.getByRole("button", { name: "Confirm delete" })).toBeInTheDocument();
    expect(props.onSelectDoc).not.toHaveBeenCalled();
  });

  it("a new document keeps its fields when the save fails, and is selected once it succeeds", async () => {
    const onSaveDoc = vi.fn().mockRejectedValueOnce(new Error("Quota reached")).mockResolvedValueOnce(undefined);
    const props = docs({ selectedPath: null, onSaveDoc });
    fireEvent.click(screen.getByRole("button", { name: "New" }));
    const name = await screen.findByLabelText("File name");
    const create = screen.getByRole("button", { name: "Create" });
    fireEvent.change(name, { target: { value: "   " } });
    expect(create).toBeDisabled();
    fireEvent.change(name, { target: { value: " plans/q3 " } });
    fireEvent.change(screen.getByLabelText("Change note (optional)"), { target: { value: "  First cut " } });
    fireEvent.click(create);
    expect(await screen.findByText("Quota reached")).toBeInTheDocument();
    expect(name).toHaveValue(" plans/q3 ");
    // The one-press guard takes a new press once the failure is on screen.
    await waitFor(() => {
      fireEvent.click(create);
      expect(onSaveDoc).toHaveBeenCalledTimes(2);
    });
    await waitFor(() => expect(props.onSelectDoc).toHaveBeenCalledWith("plans/q3.md"));
    expect(onSaveDoc).toHaveBeenLastCalledWith({ fileName: "plans/q3.md", content: "", message: "First cut" });
  });
});
