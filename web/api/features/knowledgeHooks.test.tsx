import { describe, expect, it, vi } from "vitest";
import { waitFor } from "@testing-library/react";
import { expectMutation, fakeApi, featureHarness, okResult, type MutationCase } from "../testing/featureHooks";
import { knowledgeKeys } from "./keys";
import {
  useCreateScopeFact,
  useDeleteScopeFact,
  useKnowledgeProfile,
  useScopeFacts,
  useUpdateKnowledgeProfile,
  useUpdateScopeFact,
} from "./knowledgeHooks";

const facts = knowledgeKeys.facts("team", "team_eng");

describe("knowledge profile and facts", () => {
  it.each([
    {
      name: "updating the profile",
      hook: () => useUpdateKnowledgeProfile("team", "team_eng"),
      variables: { about: "We ship", links: [] },
      method: ["knowledge", "updateProfile"],
      args: ["team", "team_eng", { about: "We ship", links: [] }],
      keys: [knowledgeKeys.profile("team", "team_eng")],
    },
    {
      name: "adding a fact",
      hook: () => useCreateScopeFact("team", "team_eng"),
      variables: { text: "Releases on Tuesdays" },
      method: ["knowledge", "createScopeFact"],
      args: ["team", "team_eng", { text: "Releases on Tuesdays" }],
      keys: [facts],
    },
    {
      name: "editing a fact",
      hook: () => useUpdateScopeFact("team", "team_eng"),
      variables: { factId: "fact_1", text: "Releases on Wednesdays" },
      method: ["knowledge", "updateScopeFact"],
      args: ["team", "team_eng", "fact_1", { text: "Releases on Wednesdays" }],
      keys: [facts],
    },
    {
      name: "deleting a fact",
      hook: () => useDeleteScopeFact("team", "team_eng"),
      variables: "fact_1",
      method: ["knowledge", "deleteScopeFact"],
      args: ["team", "team_eng", "fact_1"],
      keys: [facts],
    },
  ] as MutationCase[])("$name sends its request, starts invalidating its keys without waiting, then calls the handler", expectMutation);

  it("loads the profile and facts of a scope once its id is known", async () => {
    const api = fakeApi({
      knowledge: {
        getProfile: vi.fn(async () => okResult({ about: "Engineering" })),
        listScopeFacts: vi.fn(async () => okResult({ facts: [{ factId: "fact_1", text: "t" }], cursor: null })),
      },
    });
    const { render } = featureHarness(api);
    let id: string | undefined;
    const { result, rerender } = render(() => ({ profile: useKnowledgeProfile("team", id), facts: useScopeFacts("team", id) }));
    expect(result.current.profile.fetchStatus).toBe("idle");
    expect(result.current.facts.fetchStatus).toBe("idle");
    id = "team_eng";
    rerender();
    await waitFor(() => expect(result.current.facts.data).toEqual([{ factId: "fact_1", text: "t" }]));
    await waitFor(() => expect(result.current.profile.data).toEqual({ about: "Engineering" }));
    expect(api.knowledge.listScopeFacts).toHaveBeenCalledWith("team", "team_eng");
  });
});
