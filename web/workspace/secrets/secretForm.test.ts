// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { Secret } from "../../api/groups";
import { addTag, formFromSecret, initialForm, planSecretSave, rowIds, valuePlaceholder, type FieldRow, type SecretForm } from "./secretForm";

const stored: Secret = {
  secretId: "sec_1",
  secretName: "github-prod",
  category: "api_key",
  tags: ["prod"],
  fields: [
    { key: "token", sensitivity: "encrypted", format: "text" },
    { key: "user", sensitivity: "plaintext", format: "text", value: "atlas-bot" },
  ],
};

/** The stored secret loaded into a form, then changed row by row. */
function edited(change: (rows: FieldRow[]) => FieldRow[]): SecretForm {
  const form = formFromSecret(stored, rowIds());
  return { ...form, rows: change(form.rows) };
}

const row = (over: Partial<FieldRow>): FieldRow => ({ id: "row_9", key: "k", sensitivity: "plaintext", format: "text", value: "", rotate: false, ...over });

describe("the save plan of the secret editor", () => {
  it.each([
    ["the untouched default row of a new secret", "create", initialForm(rowIds()).rows, "Field value is encrypted and has no value"],
    ["an empty key", "create", [row({ key: "" })], "Every field needs a key"],
    ["a key used twice, before anything is sent", "edit", [row({ key: "a", value: "1" }), row({ key: "b" }), row({ key: "a" })], "Duplicate field key: a"],
    ["a json field that does not parse", "create", [row({ key: "cfg", format: "json", value: "{oops" })], "Field cfg: value is not valid JSON"],
    ["an empty json field", "create", [row({ key: "cfg", format: "json" })], "Field cfg: value is not valid JSON"],
    ["an encrypted field renamed without a new value", "edit", edited((rows) => [{ ...rows[0], key: "pat" }, rows[1]]).rows, "Field pat is encrypted and has no value"],
    ["a sealed field switched to plaintext with no value", "edit", edited((rows) => [{ ...rows[0], sensitivity: "plaintext" }, rows[1]]).rows, "Field token is stored encrypted; type the value it should hold as plaintext"],
    ["the first failing row wins", "create", [row({ key: "" }), row({ key: "x", sensitivity: "encrypted" })], "Every field needs a key"],
  ] as const)("refuses %s", (_name, mode, rows, error) => {
    const form = { ...initialForm(rowIds()), secretName: "s", rows: [...rows] };
    expect(planSecretSave(form, mode, stored)).toEqual({ ok: false, error });
  });

  it("accepts an empty plaintext text field of a new secret and sends every row", () => {
    const form: SecretForm = { secretName: "x", description: "", category: "other", tags: [], rows: [row({ key: "note" }), row({ key: "pw", sensitivity: "encrypted", value: "s3" })] };
    expect(planSecretSave(form, "create")).toEqual({
      ok: true,
      kind: "create",
      secret: {
        secretName: "x",
        category: "other",
        tags: [],
        fields: [
          { key: "note", format: "text", sensitivity: "plaintext", value: "" },
          { key: "pw", format: "text", sensitivity: "encrypted", value: "s3" },
        ],
      },
    });
  });

  const set = (key: string, sensitivity: "plaintext" | "encrypted", value: string) => ({ kind: "set", field: { key, format: "text", sensitivity, value } });
  const metadata = { kind: "metadata", metadata: { secretName: "github-prod", tags: ["prod"], category: "api_key" } };

  it.each([
    ["an untouched sealed field is never sent back", edited((rows) => rows), [metadata, set("user", "plaintext", "atlas-bot")]],
    [
      "a plaintext field switched to encrypted is sent sealed with its value",
      edited((rows) => [rows[0], { ...rows[1], sensitivity: "encrypted" }]),
      [metadata, set("user", "encrypted", "atlas-bot")],
    ],
    [
      "a rotated sealed field is sent",
      edited((rows) => [{ ...rows[0], value: "ghp_new", rotate: true }, rows[1]]),
      [metadata, set("token", "encrypted", "ghp_new"), set("user", "plaintext", "atlas-bot")],
    ],
    [
      "a sealed field switched to plaintext with a value is sent in the clear",
      edited((rows) => [{ ...rows[0], sensitivity: "plaintext", value: "visible" }, rows[1]]),
      [metadata, set("token", "plaintext", "visible"), set("user", "plaintext", "atlas-bot")],
    ],
    [
      "a rename writes the new field before removing the old one",
      edited((rows) => [{ ...rows[0], key: "pat", value: "ghp_new", rotate: true }, rows[1]]),
      [metadata, set("pat", "encrypted", "ghp_new"), set("user", "plaintext", "atlas-bot"), { kind: "remove", key: "token" }],
    ],
    [
      "a value typed in the clear and switched back to encrypted is sent sealed",
      edited((rows) => [{ ...rows[0], value: "typed" }, rows[1]]),
      [metadata, set("token", "encrypted", "typed"), set("user", "plaintext", "atlas-bot")],
    ],
    [
      "a tag typed but not confirmed is saved with the secret",
      edited((rows) => [rows[0]]),
      [{ kind: "metadata", metadata: { ...metadata.metadata, tags: ["prod", "ci"] } }, { kind: "remove", key: "user" }],
      " ci ",
    ],
    ["a removed row removes its field", edited((rows) => [rows[0]]), [metadata, { kind: "remove", key: "user" }]],
  ])("%s", (_name, form, steps, pendingTag = "") => {
    expect(planSecretSave(form, "edit", stored, pendingTag)).toEqual({ ok: true, kind: "edit", steps });
  });

  it("fills rows from the stored secret without any sealed value", () => {
    const form = formFromSecret(stored, rowIds());
    expect(form.rows.map((r) => [r.id, r.key, r.value])).toEqual([["row_1", "token", ""], ["row_2", "user", "atlas-bot"]]);
  });
});

describe("tags and placeholders", () => {
  it.each([
    [["a"], "  b ", ["a", "b"]],
    [["a"], "a", ["a"]],
    [["a"], "   ", ["a"]],
  ])("adding %j + %j gives %j", (tags, text, result) => {
    expect(addTag(tags, text)).toEqual(result);
  });

  it.each([
    [row({ sensitivity: "plaintext" }), true, "value"],
    [row({ sensitivity: "encrypted" }), true, "•••••••• (typing rotates)"],
    [row({ sensitivity: "encrypted", rotate: true }), true, "value (will be encrypted)"],
    [row({ sensitivity: "encrypted" }), false, "value (will be encrypted)"],
  ])("placeholder of %j (existing %s) is %s", (field, existing, text) => {
    expect(valuePlaceholder(field, existing)).toBe(text);
  });
});
