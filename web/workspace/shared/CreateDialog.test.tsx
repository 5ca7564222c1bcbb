import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { TIMED_OUT } from "../../api/client";
import type { ApiResult } from "../../api";
import { CreateDialog } from "./CreateDialog";

const TEXTS = { title: "New team", nameLabel: "Team name", namePlaceholder: "", descriptionPlaceholder: "" };

/** A create that answers only when the test says so, and records the signal each call carried. */
function heldCreate() {
  const calls: { body: unknown; signal: AbortSignal | undefined; answer: (result: ApiResult<{ teamId: string }>) => void }[] = [];
  const create = vi.fn(
    (body: unknown, options?: { signal?: AbortSignal }) =>
      new Promise<ApiResult<{ teamId: string }>>((answer) => calls.push({ body, signal: options?.signal, answer })),
  );
  return { calls, create };
}

function Page({ create, onCreated, onUnsettled }: { create: ReturnType<typeof heldCreate>["create"]; onCreated: () => void; onUnsettled: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <CreateDialog open={open} onClose={() => setOpen(false)} texts={TEXTS} create={create} onCreated={onCreated} onUnsettled={onUnsettled} />
    </>
  );
}

async function openAndName(name: string) {
  fireEvent.click(screen.getByRole("button", { name: "Open" }));
  const dialog = await screen.findByRole("dialog", { name: "New team" });
  fireEvent.change(screen.getByLabelText("Team name"), { target: { value: name } });
  return dialog;
}

const createButton = () => screen.getByRole<HTMLButtonElement>("button", { name: "Create" });

describe("a create given up on", () => {
  it.each(["Cancel", "Close"])("%s aborts the silent create, refreshes the list, and the next opening creates anew", async (leave) => {
    const { calls, create } = heldCreate();
    const onCreated = vi.fn();
    const onUnsettled = vi.fn();
    render(<Page create={create} onCreated={onCreated} onUnsettled={onUnsettled} />);

    await openAndName("Design");
    fireEvent.click(createButton());
    await waitFor(() => expect(calls).toHaveLength(1));
    // One press, one request: the busy button refuses another while the first is out.
    fireEvent.click(createButton());
    expect(calls).toHaveLength(1);

    fireEvent.click(screen.getByRole("button", { name: leave }));
    expect(calls[0].signal?.aborted).toBe(true);
    expect(onUnsettled).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());

    await openAndName("Research");
    expect(createButton()).toBeEnabled();
    fireEvent.click(createButton());
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[1].body).toEqual({ name: "Research" });

    // The abandoned create's late answer is dropped; the new one is the one that lands.
    await act(async () => calls[0].answer({ ok: false, error: "Request cancelled" }));
    expect(screen.queryByText("Request cancelled")).toBeNull();
    await act(async () => calls[1].answer({ ok: true, data: { teamId: "team_2" } }));
    expect(onCreated).toHaveBeenCalledExactlyOnceWith({ teamId: "team_2" });
  });

  it("closing an idle dialog gives up on nothing", async () => {
    const { create } = heldCreate();
    const onUnsettled = vi.fn();
    render(<Page create={create} onCreated={vi.fn()} onUnsettled={onUnsettled} />);
    await openAndName("Design");
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onUnsettled).not.toHaveBeenCalled();
    expect(create).not.toHaveBeenCalled();
  });

  it.each([
    ["timed out, so the platform may still make it", TIMED_OUT, 1],
    ["was refused by the platform", "A team of that name exists", 0],
  ])("a create that %s is watched for accordingly, and its error shows", async (_, error, watched) => {
    const { calls, create } = heldCreate();
    const onUnsettled = vi.fn();
    render(<Page create={create} onCreated={vi.fn()} onUnsettled={onUnsettled} />);
    await openAndName("Design");
    fireEvent.click(createButton());
    await waitFor(() => expect(calls).toHaveLength(1));
    await act(async () => calls[0].answer({ ok: false, error }));
    await screen.findByText(error);
    expect(onUnsettled).toHaveBeenCalledTimes(watched);
    expect(createButton()).toBeEnabled();
  });
});
