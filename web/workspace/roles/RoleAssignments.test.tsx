import { fireEvent, render, screen, within } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { RoleAssignment } from "../../api/groups";
import { RoleAssignments } from "./RoleAssignments";
import { roleAssignmentKey } from "./roleAssignments";

const at = (roleId: string, subjectType: string, subjectId: string, assignedAt: string): RoleAssignment => ({
  roleId, subjectType, subjectId, scopeType: "agent", scopeId: "agt_1", assignedAt,
});
const roles = [
  { id: "role_viewer", name: "Viewer" },
  { id: "role_operator", name: "Operator" },
];

describe("RoleAssignments", () => {
  const first = at("role_viewer", "user", "tom", "2026-01-01T00:00:00Z");
  const again = at("role_viewer", "user", "tom", "2026-03-01T00:00:00Z");
  const assignments = [first, at("role_operator", "user", "tom", "2026-01-02T00:00:00Z"), again, at("role_gone", "all", "*", "2026-01-03T00:00:00Z")];

  it("puts a subject's roles in one card, names missing roles by id and disables only the chip being revoked", () => {
    const onRevoke = vi.fn();
    render(
      <RoleAssignments scope="agent" assignments={assignments} roles={roles} isLoading={false} onRevoke={onRevoke} revokingKeys={new Set([roleAssignmentKey(again)])} />,
    );
    const tom = screen.getAllByRole("listitem").find((li) => li.textContent?.startsWith("tomUser"))!;
    const buttons = within(tom).getAllByRole("button");
    expect(buttons.map((b) => [b.getAttribute("aria-label"), b.textContent, (b as HTMLButtonElement).disabled])).toEqual([
      ["Remove Viewer", "×", false],
      ["Remove Operator", "×", false],
      ["Remove Viewer", "…", true],
    ]);
    expect(screen.getByText("Public")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Remove role_gone" }));
    expect(onRevoke).toHaveBeenCalledWith(assignments[3]);
  });

  it("an assignment whose date does not read shows it as unknown and stays revocable", () => {
    render(
      <RoleAssignments scope="agent" assignments={[at("role_viewer", "user", "tom", "yesterday")]} roles={roles} isLoading={false} onRevoke={vi.fn()} revokingKeys={new Set()} />,
    );
    expect(screen.getByText("Unknown date")).toBeInTheDocument();
    expect(screen.queryByText(/Invalid Date/)).toBeNull();
    expect(screen.getByRole("button", { name: "Remove Viewer" })).toBeEnabled();
  });

  it.each([
    [{ isLoading: true }, "Loading members"],
    [{ error: { message: "Forbidden" } }, "Error: Forbidden"],
    [{ assignments: [] }, "No members yet. Grant someone a role to give them access."],
  ])("shows %j as %s", (over, text) => {
    render(<RoleAssignments scope="agent" assignments={assignments} roles={roles} isLoading={false} onRevoke={vi.fn()} revokingKeys={new Set()} {...over} />);
    expect(screen.queryByLabelText(text) ?? screen.getByText(text)).toBeTruthy();
    expect(screen.queryByText("tom")).toBeNull();
  });
});
