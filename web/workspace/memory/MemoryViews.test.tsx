import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { MemorySearchResult } from "../../api/groups";
import { MemoryPalace } from "./MemoryPalace";
import { MemorySearch } from "./MemorySearch";

const fact = { subject: "Maya", predicate: "prefers", object: "tea", confidence: 0.876 };
const memory = { id: "m1", text: "Maya drinks tea", topic: "prefs", tag: "user", timestamp: Math.floor(Date.now() / 1000) - 120 };

function search(results: MemorySearchResult | undefined, more: { isLoading?: boolean; error?: { message: string } } = {}) {
  return render(
    <MemorySearch query="tea" results={results} isLoading={false} onNavigateToEntity={vi.fn()} onDeleteMemory={vi.fn()} deletePending={false} {...more} />,
  );
}

describe("MemorySearch", () => {
  it("shows facts alone, duplicates included, without the no-results line", () => {
    search({ facts: [fact, fact], memories: [] });
    expect(screen.getAllByRole("button", { name: /Maya prefers tea \(88%\)/ })).toHaveLength(2);
    expect(screen.queryByText("Memories")).toBeNull();
    expect(screen.queryByText(/No results found/)).toBeNull();
  });

  it.each([
    ["earlier results stay while loading", { facts: [], memories: [memory] }, { isLoading: true }, ["Loading search results", "Maya drinks tea", "2m ago"]],
    ["empty results", { facts: [], memories: [] }, {}, ["No results found for “tea”"]],
    ["a failed search", undefined, { error: { message: "Memory service unavailable" } }, ["Error: Memory service unavailable"]],
  ] as const)("%s", (_name, results, more, texts) => {
    search(results as MemorySearchResult | undefined, more);
    for (const text of texts) expect(screen.queryByLabelText(text) ?? screen.getByText(text)).toBeTruthy();
  });
});

describe("MemoryPalace", () => {
  it("keeps the plural words for one memory and one fact", () => {
    render(<MemoryPalace stats={{ vectorCount: 1, tripleCount: 1 }} entries={[]} />);
    expect([screen.getByText("1 memories"), screen.getByText("1 facts")]).toHaveLength(2);
  });

  it("shows nothing without statistics or entries", () => {
    const { container } = render(<MemoryPalace stats={null} entries={[]} />);
    expect(container.textContent).toBe("");
  });
});
