// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ApiClient } from "../client";
import { installRecordingFetch, jsonResponse, textResponse } from "../testing/recordingFetch";
import { TemplatesApi } from "./templates";

describe("templates.browseDetail", () => {
  let fetch: ReturnType<typeof installRecordingFetch>;
  let templates: TemplatesApi;

  beforeEach(() => {
    fetch = installRecordingFetch();
    templates = new TemplatesApi(new ApiClient({ apiBaseUrl: "https://api.zelm.test", getToken: async () => "t" }));
  });
  afterEach(() => fetch.restore());

  it("gives the template with liked folded in", async () => {
    fetch.answer(jsonResponse(200, { data: { template: { templateId: "tpl_1", name: "Sales" }, liked: true } }));
    expect(await templates.browseDetail("tpl_1")).toEqual({
      ok: true,
      data: { templateId: "tpl_1", name: "Sales", liked: true },
    });
  });

  it("passes a failure through unchanged", async () => {
    fetch.answer(jsonResponse(404, { message: "Template not found" }));
    expect(await templates.browseDetail("tpl_x")).toEqual({ ok: false, error: "Template not found", status: 404 });
  });

  it("does not throw on a success without data", async () => {
    fetch.answer(jsonResponse(200, {}), textResponse(204, null));
    expect((await templates.browseDetail("tpl_1")).ok).toBe(true);
    expect((await templates.browseDetail("tpl_1")).ok).toBe(true);
  });
});
