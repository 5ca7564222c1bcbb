import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { KnowledgeProfile, type KnowledgeProfileProps } from "./KnowledgeProfile";

function profile(props: Partial<KnowledgeProfileProps>) {
  render(<KnowledgeProfile loading={false} saving={false} onSave={vi.fn().mockResolvedValue(undefined)} {...props} />);
}

describe("KnowledgeProfile", () => {
  it.each<[string, Partial<KnowledgeProfileProps>, boolean, boolean]>([
    ["a loaded profile", { profile: { about: "Hi", description: "", links: [] } }, true, false],
    ["only a description", { profile: { description: "One line" } }, true, false],
    ["none yet", { profile: null }, true, true],
    ["a failed load", { error: "Injected error 503" }, false, false],
    ["a pending load", { loading: true }, false, false],
  ])("%s: Edit offered %s, empty text %s", (_name, props, editable, empty) => {
    profile(props);
    expect(screen.queryByRole("button", { name: "Edit" }) !== null).toBe(editable);
    expect(screen.queryByText(/^No profile yet\./) !== null).toBe(empty);
  });

  it("follows only web links; another scheme is plain text", () => {
    profile({ profile: { links: [{ label: "Docs", url: "HTTPS://docs.example" }, { label: "", url: "javascript:alert(1)" }] } });
    expect(screen.getByRole("link", { name: "Docs" })).toHaveAttribute("rel", "noopener noreferrer");
    expect(screen.queryByRole("link", { name: "javascript:alert(1)" })).toBeNull();
    expect(screen.getByText("javascript:alert(1)")).toBeInTheDocument();
  });

  it("a failed save keeps the form and says why", async () => {
    const onSave = vi.fn().mockRejectedValue(new Error("Profile is locked"));
    profile({ profile: { description: "Old" }, onSave });
    fireEvent.click(screen.getByRole("button", { name: "Edit" }));
    fireEvent.change(screen.getByLabelText("Short description"), { target: { value: " New " } });
    fireEvent.click(screen.getByRole("button", { name: "Save profile" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Profile is locked");
    expect(screen.getByLabelText("Short description")).toHaveValue(" New ");
    expect(onSave).toHaveBeenCalledWith({ about: "", description: "New", links: [] });
  });
});
