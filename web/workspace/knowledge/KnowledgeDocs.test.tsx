import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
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
