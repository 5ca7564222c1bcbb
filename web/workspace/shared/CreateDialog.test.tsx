import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { QueryClient, useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { TIMED_OUT } from "../../api/client";
import { pendingCreates } from "../../api/features/pendingCreates";
import { UNSETTLED_WATCH_MS } from "../../api/features/unsettledWrites";
import { fakeApi, featuresWrapper } from "../../api/testing/featureHookHarness";
import { unwrap, type ApiError, type ApiResult } from "../../api";
import { CreateDialog } from "./CreateDialog";

const TEXTS = { title: "New team", noun: "team", nameLabel: "Team name", namePlaceholder: "", descriptionPlaceholder: "" };

interface Team {
  teamId: string;
  name: string;
}
const IDENTITY = { id: (team: Team) => team.teamId, name: (team: Team) => team.name };

/** A create that answers only when the test says so, and records the signal each call carried. */
function heldCreate() {
  const calls: { body: unknown; signal: AbortSignal | undefined; answer: (result: ApiResult<{ teamId: string }>) => void }[] = [];
  const create = vi.fn(
    (body: unknown, options?: { signal?: AbortSignal }) =>
      new Promise<ApiResult<{ teamId: string }>>((answer) => calls.push({ body, signal: options?.signal, answer })),
  );
  return { calls, create };
}

/** The platform's list of the level: what it holds, and whether its reads fail. */
function level(teams: Team[], failure: string | null) {
  const platform = { teams, failure, reads: 0 };
  const read = async (): Promise<ApiResult<Team[]>> => {
    platform.reads += 1;
    return platform.failure ? { ok: false, error: platform.failure } : { ok: true, data: [...platform.teams] };
  };
  return { platform, read };
}

function Page({
  create,
  read,
  onCreated,
  onUnsettled,
}: {
  create: ReturnType<typeof heldCreate>["create"];
  read: () => Promise<ApiResult<Team[]>>;
  onCreated: (created: unknown) => void;
  onUnsettled: () => void;
}) {
  const [open, setOpen] = useState(false);
  const teams = useQuery<Team[], ApiError>({ queryKey: ["teams", "list"], queryFn: async () => unwrap(await read()) });
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Open
      </button>
      <p data-testid="listed">{teams.data?.map((team) => team.name).join(", ")}</p>
      <CreateDialog
        open={open}
        onClose={() => setOpen(false)}
        texts={TEXTS}
        create={create}
        level={teams}
        levelKey={["teams", "list"]}
        identity={IDENTITY}
        changes={["teams"]}
        onCreated={onCreated}
        onUnsettled={onUnsettled}
      />
    </>
  );
}

/** Who is signed in, and in which organisation. */
interface Identity {
  userId: string;
  orgId: string | null;
}
const ADA: Identity = { userId: "user_ada", orgId: null };

function renderPage(
  teams: Team[] = [{ teamId: "team_eng", name: "Engineering" }],
  failure: string | null = null,
  identity: Identity = ADA,
) {
  const held = heldCreate();
  const { platform, read } = level(teams, failure);
  const onCreated = vi.fn();
  const onUnsettled = vi.fn();
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const page = (who: Identity) => {
    const Providers = featuresWrapper(client, fakeApi({}), who.orgId, who.userId);
    return (
      <Providers>
        <Page create={held.create} read={read} onCreated={onCreated} onUnsettled={onUnsettled} />
      </Providers>
    );
  };
  let shown = render(page(identity));
  /** Leaves the list and opens it again as `who`, the cache emptied first when `cleared`, as a change of identity does. */
  const reopenAs = (who: Identity, cleared: boolean) => {
    shown.unmount();
    if (cleared) client.clear();
    shown = render(page(who));
  };
  return { ...held, platform, onCreated, onUnsettled, client, reopenAs };
}

async function openAndName(name: string) {
  fireEvent.click(screen.getByRole("button", { name: "Open" }));
  const dialog = await screen.findByRole("dialog", { name: "New team" });
  fireEvent.change(screen.getByLabelText("Team name"), { target: { value: name } });
  return dialog;
}

const createButton = () => screen.getByRole<HTMLButtonElement>("button", { name: "Create" });

afterEach(() => {
  vi.useRealTimers();
  pendingCreates.reset();
});

describe("a create given up on", () => {
  it.each(["Cancel", "Close"])(
    "%s aborts the silent create and refreshes the list; the next opening checks for it and offers one that lands, never making a second",
    async (leave) => {
      vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"], shouldAdvanceTime: true });
      const { calls, platform, onCreated, onUnsettled } = renderPage();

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

      // The platform may have had the create before its request was cancelled.
      await openAndName("Design");
      expect(screen.getByRole("status")).toHaveTextContent("The dialog was closed before the platform answered. It may still be making the team named Design");
      expect(createButton()).toBeDisabled();
      fireEvent.click(createButton());
      expect(calls).toHaveLength(1);

      // The cancelled create's late answer is dropped; the record it made shows in the list and is offered.
      await act(async () => calls[0].answer({ ok: false, error: "Request cancelled" }));
      expect(screen.queryByText("Request cancelled")).toBeNull();
      platform.teams.push({ teamId: "team_design", name: "Design" });
      await act(async () => void vi.advanceTimersByTime(5_000));
      expect(await screen.findByRole("status")).toHaveTextContent("A team named Design now exists. It may be the one you created.");
      expect(onCreated).not.toHaveBeenCalled();

      await act(async () => void vi.advanceTimersByTime(UNSETTLED_WATCH_MS));
      await waitFor(() => expect(createButton()).toBeEnabled());
      fireEvent.change(screen.getByLabelText("Team name"), { target: { value: "Research" } });
      fireEvent.click(createButton());
      await waitFor(() => expect(calls).toHaveLength(2));
      expect(calls[1].body).toEqual({ name: "Research" });
      await act(async () => calls[1].answer({ ok: true, data: { teamId: "team_2" } }));
      expect(onCreated).toHaveBeenCalledExactlyOnceWith({ teamId: "team_2" });
    },
  );

  it("closing an idle dialog gives up on nothing", async () => {
    const { create, onUnsettled } = renderPage();
    await openAndName("Design");
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(onUnsettled).not.toHaveBeenCalled();
    expect(create).not.toHaveBeenCalled();
  });

  it("a refused create shows its error and may be pressed again at once", async () => {
    const { calls, onUnsettled } = renderPage();
    await openAndName("Design");
    fireEvent.click(createButton());
    await waitFor(() => expect(calls).toHaveLength(1));
    await act(async () => calls[0].answer({ ok: false, error: "A team of that name exists" }));
    await screen.findByText("A team of that name exists");
    expect(onUnsettled).not.toHaveBeenCalled();
    expect(createButton()).toBeEnabled();
  });

  it("a list that cannot be read sends no create: whether one landed could not be told afterwards", async () => {
    const { calls, platform } = renderPage(undefined, "Team store restarting");
    await openAndName("Design");
    await waitFor(() => expect(platform.reads).toBe(1));
    fireEvent.click(createButton());
    await screen.findByText("Team store restarting");
    expect(calls).toHaveLength(0);
    expect(createButton()).toBeEnabled();
  });
});

describe("a create that timed out", () => {
  /** Presses Create on `name` and lets the platform's answer time out. */
  async function timedOut(name: string, teams?: Team[]) {
    // The watch runs on these; the rest of time goes on, so the waits below still poll.
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"], shouldAdvanceTime: true });
    const page = renderPage(teams);
    await openAndName(name);
    await screen.findByText("Open");
    await waitFor(() => expect(page.platform.reads).toBeGreaterThan(0));
    fireEvent.click(createButton());
    await waitFor(() => expect(page.calls).toHaveLength(1));
    await act(async () => page.calls[0].answer({ ok: false, error: TIMED_OUT }));
    await screen.findByText(/may still be making the team named/);
    return page;
  }
  const watchEnds = () => act(async () => void vi.advanceTimersByTime(UNSETTLED_WATCH_MS));

  const closeDialog = async () => {
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  };
  const offer = "A team named Design now exists. It may be the one you created.";

  it("is not offered again while it may still land, and a record of its name that shows is offered, not opened, until the user opens it", async () => {
    const { calls, platform, onCreated } = await timedOut("Design");
    expect(screen.getByRole("status")).toHaveTextContent(`${TIMED_OUT}. It may still be making the team named Design`);
    expect(createButton()).toBeDisabled();
    fireEvent.click(createButton());
    expect(calls).toHaveLength(1);

    // Records do not say who made them: this one may be another user's team of the same name.
    platform.teams.push({ teamId: "team_design", name: "Design" });
    await act(async () => void vi.advanceTimersByTime(5_000));
    expect(await screen.findByRole("status")).toHaveTextContent(offer);
    expect(onCreated).not.toHaveBeenCalled();
    expect(createButton()).toBeDisabled();

    fireEvent.click(screen.getByRole("button", { name: "Open team" }));
    expect(onCreated).toHaveBeenCalledExactlyOnceWith({ teamId: "team_design", name: "Design" });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await openAndName("Research");
    expect(screen.queryByRole("status") ?? screen.queryByRole("alert")).toBeNull();
    expect(calls).toHaveLength(1);
  });

  it("closed and opened again while it may still land, it still says so with Create off; one that lands while closed is offered at the next opening", async () => {
    const { calls, platform, onCreated } = await timedOut("Design");
    await closeDialog();
    await openAndName("Design");
    expect(screen.getByRole("status")).toHaveTextContent(`${TIMED_OUT}. It may still be making the team named Design`);
    expect(createButton()).toBeDisabled();

    await closeDialog();
    platform.teams.push({ teamId: "team_design", name: "Design" });
    await act(async () => void vi.advanceTimersByTime(5_000));
    await waitFor(() => expect(screen.getByTestId("listed")).toHaveTextContent("Design"));
    await openAndName("Research");
    expect(screen.getByRole("status")).toHaveTextContent(offer);
    expect(createButton()).toBeDisabled();
    // Once it can no longer land, the user may make another of the name.
    await watchEnds();
    await waitFor(() => expect(createButton()).toBeEnabled());
    expect(onCreated).not.toHaveBeenCalled();
    expect(calls).toHaveLength(1);
  });

  const ACME: Identity = { userId: "user_ada", orgId: "org_acme" };
  const GRACE: Identity = { userId: "user_grace", orgId: null };
  it.each<[string, [Identity, boolean][]]>([
    ["leaving the list and coming back", [[ADA, false]]],
    ["switching organisation and back", [[ACME, true], [ADA, true]]],
    ["signing out and in again", [[ADA, true]]],
    ["another account signing in, then the first again", [[GRACE, true], [ADA, true]]],
  ])("is still checked by the dialog opened after %s, which offers the record once it lands", async (_, route) => {
    const { calls, platform, onCreated, reopenAs } = await timedOut("Design");
    await closeDialog();
    for (const [who, cleared] of route) {
      reopenAs(who, cleared);
      await openAndName("Design");
      if (who === ADA) break;
      // Another organisation's or account's teams: nothing of this create shows there.
      expect(screen.queryByRole("status") ?? screen.queryByRole("alert")).toBeNull();
      expect(createButton()).toBeEnabled();
      await closeDialog();
    }
    expect(screen.getByRole("status")).toHaveTextContent(`${TIMED_OUT}. It may still be making the team named Design`);
    expect(createButton()).toBeDisabled();

    platform.teams.push({ teamId: "team_design", name: "Design" });
    await act(async () => void vi.advanceTimersByTime(5_000));
    expect(await screen.findByText(offer)).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Open team" }));
    expect(onCreated).toHaveBeenCalledExactlyOnceWith({ teamId: "team_design", name: "Design" });
    expect(calls).toHaveLength(1);
  });

  it("a record of the same name that was there before is not taken for it, and Create comes back once the watch ends without it", async () => {
    const { calls, onCreated } = await timedOut("Engineering");
    await watchEnds();
    expect(await screen.findByRole("alert")).toHaveTextContent(`${TIMED_OUT}, and the team named Engineering has not appeared. You can create it again.`);
    expect(onCreated).not.toHaveBeenCalled();
    expect(createButton()).toBeEnabled();

    fireEvent.click(createButton());
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(screen.queryByText(/has not appeared/)).toBeNull();
  });

  it("when the last read fails, whether it was made stays unknown until Retry reads the list", async () => {
    const { platform } = await timedOut("Design");
    platform.failure = "Team store restarting";
    await watchEnds();
    expect(await screen.findByRole("alert")).toHaveTextContent(`${TIMED_OUT}, and whether the team named Design was made could not be checked: Team store restarting`);
    expect(createButton()).toBeDisabled();

    platform.failure = null;
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    await screen.findByText(/the team named Design has not appeared/);
    expect(screen.queryByText(/could not be checked/)).toBeNull();
    expect(createButton()).toBeEnabled();
  });
});
