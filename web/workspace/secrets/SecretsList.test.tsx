import { render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { SecretSummary } from "../../api/groups";
import { SecretsList } from "./SecretsList";

const secret: SecretSummary = { secretId: "sec_github0001", secretName: "github-prod", category: "api_key", fieldKeys: ["token"], tags: ["prod"] };
const EMPTY = 'No secrets here yet. Click "+ New secret" to add one.';

describe("SecretsList", () => {
  it.each([
    ["a failed list shows its error, not the empty card", { error: { message: "Network down" } }, "Error: Network down", EMPTY],
    ["a name search that leaves nothing shows the empty card", { filter: { nameSearch: "zzz" } }, EMPTY, "github-prod"],
    ["a matching name search shows the card with its chips", { filter: { nameSearch: "GIT" } }, "#prod", EMPTY],
  ])("%s", (_name, over, shown, absent) => {
    render(<SecretsList scope="agent" secrets={[secret]} filter={{}} onFilterChange={vi.fn()} isLoading={false} onCreate={vi.fn()} onEdit={vi.fn()} {...over} />);
    expect(screen.getByText(shown)).toBeTruthy();
    expect(screen.queryByText(absent)).toBeNull();
  });
});
