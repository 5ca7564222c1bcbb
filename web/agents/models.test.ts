// @vitest-environment node
import { describe, expect, it } from "vitest";
import { DEFAULT_MODEL_ID, type ModelCatalogEntry } from "../api";
import { allowedModels, chooseModel, formatModelPrice, groupByProvider, modelPriceLine } from "./models";

const model = (modelId: string, provider: string, pricing?: ModelCatalogEntry["pricing"]): ModelCatalogEntry => ({
  modelId,
  provider: provider as ModelCatalogEntry["provider"],
  name: modelId,
  pricing,
});

const catalogue = [
  model("gpt-5.4", "openai"),
  model("claude-sonnet-4-6", "anthropic"),
  model("mystery-1", "acme"),
  model("claude-haiku-4-5", "anthropic"),
];

describe("model catalogue", () => {
  it.each([
    [0.25, "$0.25/M"],
    [0, "$0.00/M"],
    [3, "$3.0/M"],
    [15, "$15.0/M"],
    [0.999, "$1.00/M"],
  ])("formatModelPrice(%s) is %s", (price, text) => {
    expect(formatModelPrice(price)).toBe(text);
  });

  it("a model without an output price shows $0.00/M out", () => {
    expect(modelPriceLine(model("m", "openai", { input: 3 }))).toBe("$3.0/M in / $0.00/M out");
  });

  it("groups in the fixed provider order and leaves unknown providers out", () => {
    expect(groupByProvider(catalogue).map((g) => [g.label, g.models.map((m) => m.modelId)])).toEqual([
      ["Anthropic", ["claude-sonnet-4-6", "claude-haiku-4-5"]],
      ["OpenAI", ["gpt-5.4"]],
    ]);
  });

  it.each([
    ["no policy", null, 4],
    ["an empty list", [], 4],
    ["an approved pair", ["gpt-5.4", "claude-haiku-4-5"], 2],
    ["only unknown ids", ["not-in-catalogue"], 0],
  ])("%s restricts the catalogue to %s models", (_, approved, count) => {
    expect(allowedModels(catalogue, approved)).toHaveLength(count);
  });

  it.each<[string, string | null, string[], string | null]>([
    ["an allowed choice stays", "claude-haiku-4-5", ["gpt-5.4", "claude-haiku-4-5"], "claude-haiku-4-5"],
    ["a choice outside the approved list falls to the first allowed", DEFAULT_MODEL_ID, ["gpt-5.4", "claude-haiku-4-5"], "gpt-5.4"],
    ["configure later stays none", null, ["gpt-5.4"], null],
    ["nothing allowed falls back to the default", "gpt-5.4", ["not-in-catalogue"], DEFAULT_MODEL_ID],
  ])("%s", (_, current, approved, expected) => {
    expect(chooseModel(current, allowedModels(catalogue, approved))).toBe(expected);
  });
});
