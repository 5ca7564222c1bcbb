// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { createApiGroups } from "../ApiGroups";
import { ApiClient } from "../client";
import { installRecordingFetch, jsonResponse } from "../testing/recordingFetch";

const BASE = "https://api.zelm.test";

type Operation = [name: string, call: (...args: unknown[]) => Promise<{ ok: boolean }>];

/** Every request operation of every group, bound to its group. */
function operations(): Operation[] {
  const api = createApiGroups(new ApiClient({ apiBaseUrl: BASE, getToken: async () => "t" }));
  const out: Operation[] = [];
  for (const [groupName, group] of Object.entries(api)) {
    if (groupName === "client") continue;
    const names = new Set<string>(Object.keys(group));
    for (let proto = Object.getPrototypeOf(group); proto && proto !== Object.prototype; proto = Object.getPrototypeOf(proto)) {
      for (const name of Object.getOwnPropertyNames(proto)) names.add(name);
    }
    for (const name of names) {
      const member = (group as Record<string, unknown>)[name];
      if (name === "constructor" || name === "prefix" || typeof member !== "function") continue;
      out.push([`${groupName}.${name}`, (...args) => member.apply(group, args)]);
    }
  }
  return out;
}

/** The path pieces of a sent URL that a server or proxy would collapse or re-split. */
function collapsingPieces(url: string): string[] {
  const path = url.slice(BASE.length).split(/[?#]/)[0];
  return path.split("/").slice(1).filter((piece) => piece === "" || piece === "." || piece === "..");
}

describe("no argument can steer a request to another endpoint", () => {
  let fetch: ReturnType<typeof installRecordingFetch>;
  beforeEach(() => {
    fetch = installRecordingFetch();
  });
  afterEach(() => fetch.restore());

  // Every argument position gets the hostile value at once, whatever it means to the operation.
  it.each(operations())("%s", async (_name, call) => {
    for (const hostile of ["..", ".", "", "../admin", "a/../../b"]) {
      fetch.answer(jsonResponse(200, { data: {} }));
      const result = await call(hostile, hostile, hostile, hostile, hostile);
      expect(result).toHaveProperty("ok");
      for (const sent of fetch.calls) expect(collapsingPieces(sent.url), sent.url).toEqual([]);
      fetch.calls.length = 0;
    }
  });
});
