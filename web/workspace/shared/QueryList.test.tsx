import { describe, expect, it } from "vitest";
import { render, screen } from "@testing-library/react";
import type { UseQueryResult } from "@tanstack/react-query";
import type { ApiError } from "../../api";
import { QueryList } from "./QueryList";

type Query = UseQueryResult<string[], ApiError>;
const query = (state: Partial<Query>) => ({ isPending: false, fetchStatus: "idle", isError: false, data: undefined, error: null, ...state }) as Query;
const failed = Object.assign(new Error("Service unavailable"), { status: 503 });

describe("QueryList", () => {
  it.each([
    ["loading", query({ isPending: true, fetchStatus: "fetching" }), ["Loading…"], ["Nothing here"]],
    ["failed without data shows the failure, not the empty state", query({ isError: true, error: failed }), ["Service unavailable"], ["Nothing here"]],
    ["failed with earlier data keeps the data under the failure", query({ isError: true, error: failed, data: ["alpha"] }), ["Service unavailable", "alpha"], []],
    ["an empty answer is the empty state", query({ data: [] }), ["Nothing here"], ["Something went wrong"]],
    ["an idle query without data is the empty state", query({ isPending: true }), ["Nothing here"], ["Loading…"]],
    ["items", query({ data: ["alpha", "beta"] }), ["alpha", "beta"], ["Nothing here"]],
  ])("%s", (_, state, shown, absent) => {
    render(
      <QueryList query={state} loading={<p>Loading…</p>} empty={<p>Nothing here</p>}>
        {(items) => items.map((item) => <p key={item}>{item}</p>)}
      </QueryList>,
    );
    for (const text of shown) expect(screen.getByText(text)).toBeInTheDocument();
    for (const text of absent) expect(screen.queryByText(text)).toBeNull();
  });
});
