import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { FileTree } from "./FileTree";

const entry = (filePath: string, storageClass = "STANDARD") => ({ filePath, size: 1, modified: "2026-01-01T00:00:00Z", storageClass });
const rowNames = () => screen.getAllByRole("button").map((b) => b.textContent);

describe("FileTree", () => {
  it("opens top folders only, toggles on click and reports both kinds of choice", () => {
    const onSelectFile = vi.fn();
    const onSelectFolder = vi.fn();
    render(
      <FileTree
        files={[entry("x.md"), entry("docs/a.md"), entry("docs/deep/b.md"), entry("docs/cold.txt", "GLACIER_IR")]}
        selectedPath="docs/a.md"
        onSelectFile={onSelectFile}
        onSelectFolder={onSelectFolder}
      />,
    );
    expect(rowNames()).toEqual(["docs", "deep", "a.md", "cold.txtGlacier IR", "x.md"]);
    expect(screen.getByRole("button", { name: "a.md" })).toHaveAttribute("aria-current", "true");

    fireEvent.click(screen.getByRole("button", { name: "deep" }));
    expect(onSelectFolder).toHaveBeenCalledWith("docs/deep");
    expect(rowNames()).toContain("b.md");
    fireEvent.click(screen.getByRole("button", { name: "b.md" }));
    expect(onSelectFile).toHaveBeenCalledWith("docs/deep/b.md");

    fireEvent.click(screen.getByRole("button", { name: "docs" }));
    expect(rowNames()).toEqual(["docs", "x.md"]);
  });

  it("an empty list says so", () => {
    render(<FileTree files={[]} onSelectFile={vi.fn()} />);
    expect(screen.getByText("No files found")).toBeInTheDocument();
  });
});
