import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { FileViewerProps } from "./FileViewer";
import { FileViewer } from "./FileViewer";

const file = (filePath: string, storageClass = "STANDARD") => ({ filePath, size: 1536, modified: "2026-03-01T10:00:00Z", storageClass });

function view(props: Partial<FileViewerProps> & Pick<FileViewerProps, "file">) {
  return render(<FileViewer loading={false} onSave={vi.fn()} onLoadVersions={vi.fn()} versionsLoading={false} {...props} />);
}

const editButton = () => screen.queryByRole("button", { name: "Edit" });

describe("FileViewer", () => {
  it.each<[string, Partial<FileViewerProps> & Pick<FileViewerProps, "file">, boolean, string | null]>([
    ["a text file is editable", { file: file("notes.txt"), content: { content: "hello" } }, true, "hello"],
    ["an archived file never is, even with text", { file: file("old.txt", "GLACIER_IR"), content: { content: "hello" } }, false, "hello"],
    ["an empty text counts as none", { file: file("empty.txt"), content: { content: "" } }, false, "Unable to load file content"],
    ["no content at all", { file: file("gone.txt"), content: null }, false, "Unable to load file content"],
    ["an archived file without content says where it is", { file: file("cold.txt", "GLACIER_IR") }, false, "This file is archived in Glacier IR storage"],
  ])("%s", (_name, props, editable, shown) => {
    view(props);
    expect(editButton() !== null).toBe(editable);
    if (shown) expect(screen.getByText(shown)).toBeInTheDocument();
  });

  it("offers a large file as a download of its stated size, opened without opener", () => {
    view({ file: file("big.bin"), content: { presignedUrl: "https://store.example/big?sig=1", size: 5_452_595 } });
    expect(screen.getByText("File is too large for inline preview")).toBeInTheDocument();
    const link = screen.getByRole("link", { name: "Download file (5.2 MB)" });
    expect(link).toHaveAttribute("href", "https://store.example/big?sig=1");
    expect(link).toHaveAttribute("target", "_blank");
    expect(link).toHaveAttribute("rel", "noopener noreferrer");
  });

  it("shows .jsonl as one block per non-blank line, a malformed one as it is", () => {
    view({ file: file("log.jsonl"), content: { content: '{"a":1}\n\nnot json\n' } });
    const blocks = screen.getAllByTestId("jsonl-block");
    expect(blocks.map((b) => [b.textContent, b.dataset.valid])).toEqual([
      ['{\n  "a": 1\n}', "true"],
      ["not json", "false"],
    ]);
  });

  it("a failed save keeps the editor and the edited text, and says why", async () => {
    const onSave = vi.fn().mockRejectedValueOnce(new Error("Disk full")).mockResolvedValueOnce(undefined);
    view({ file: file("notes.txt"), content: { content: "hello" }, onSave });
    fireEvent.click(editButton()!);
    const editor = screen.getByLabelText("Contents of notes.txt");
    fireEvent.change(editor, { target: { value: "hello there" } });
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Disk full");
    expect(screen.getByLabelText("Contents of notes.txt")).toHaveValue("hello there");
    // The one-press guard takes a new press once the failure is on screen.
    await waitFor(() => {
      fireEvent.click(screen.getByRole("button", { name: "Save" }));
      expect(onSave).toHaveBeenCalledTimes(2);
    });
    await waitFor(() => expect(screen.queryByLabelText("Contents of notes.txt")).toBeNull());
    expect(onSave).toHaveBeenLastCalledWith("hello there");
  });
});
