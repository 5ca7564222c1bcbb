// @vitest-environment node
import { describe, expect, it } from "vitest";
import {
  compilePattern,
  editedCredentialsPayload,
  initialCredentialValue,
  inputPattern,
  MAX_PATTERN_LENGTH,
  newCredentialsPayload,
  normalisePointer,
  parseExpectedCredentials,
  testEditedCredentials,
  testNewCredentials,
  type CredentialFieldSpec,
} from "./manifest";

const field = (key: string, type: CredentialFieldSpec["type"], extra: Partial<CredentialFieldSpec> = {}): CredentialFieldSpec => ({
  key,
  type,
  label: key,
  required: true,
  ...extra,
});

describe("expected credentials of a manifest", () => {
  it("keeps well-formed elements and drops the rest", () => {
    const fields = parseExpectedCredentials({
      expected_credentials: [
        { key: "token", type: "secret", label: "Token", required: "no", pattern: 5 },
        { key: "blob", type: "json" },
        { type: "string" },
        { key: "", type: "string" },
        null,
        "token",
        { key: "debug", type: "boolean", required: false, description: "Verbose logs", placeholder: "off" },
      ],
    });
    expect(fields).toEqual([
      { key: "token", type: "secret", label: "Token", required: true, description: undefined, placeholder: undefined, pattern: undefined },
      { key: "debug", type: "boolean", label: "debug", required: false, description: "Verbose logs", placeholder: "off", pattern: undefined },
    ]);
  });

  it.each([[null], [{}], [{ expected_credentials: { key: "x", type: "string" } }], ["name: x"]])("%j declares nothing", (manifest) => {
    expect(parseExpectedCredentials(manifest)).toEqual([]);
  });
});

describe("the manifest pointer", () => {
  it.each([
    [{ manifestRepo: " https://github.com/o/r ", manifestPath: " /connect/x/zelm-integration.yaml", manifestRef: "  " },
      { manifestRepo: "https://github.com/o/r", manifestPath: "connect/x/zelm-integration.yaml", manifestRef: "main" }],
    [{ manifestRepo: "https://github.com/o/r", manifestPath: "//a.yaml", manifestRef: " v1.2 " },
      { manifestRepo: "https://github.com/o/r", manifestPath: "a.yaml", manifestRef: "v1.2" }],
  ])("%j is sent as %j", (pointer, expected) => {
    expect(normalisePointer(pointer)).toEqual(expected);
  });
});

describe("patterns from a manifest", () => {
  it.each([
    ["abc", true, "abc"],
    ["[", false, undefined],
    ["a".repeat(MAX_PATTERN_LENGTH), true, "a".repeat(MAX_PATTERN_LENGTH)],
    ["a".repeat(MAX_PATTERN_LENGTH + 1), false, undefined],
    // Valid without the "v" flag only: the dialog tests it, the input leaves it be.
    ["[a-z-]", true, undefined],
    [undefined, false, undefined],
  ])("%j: tested by the dialog %s, input pattern %j", (pattern, compiles, attribute) => {
    expect(compilePattern(pattern) !== null).toBe(compiles);
    expect(inputPattern(pattern)).toBe(attribute);
  });
});

const fields = [
  field("token", "secret", { label: "Access token", pattern: "^tok_" }),
  field("baseUrl", "url", { label: "Base URL", pattern: "https://" }),
  field("timeout", "number", { required: false }),
  field("sandbox", "boolean"),
  field("region", "string", { required: false, pattern: "[" }),
];

describe("testing a new connection's credentials", () => {
  const good = { token: "tok_1", baseUrl: "https://x", sandbox: false };
  it.each([
    [{}, '"Access token" is required.'],
    [{ ...good, token: "   " }, '"Access token" is required.'],
    [{ ...good, token: "abc" }, '"Access token" does not match the required pattern.'],
    // The dialog finds the pattern anywhere; only the input demands the whole value.
    [{ ...good, baseUrl: "see https://x" }, null],
    [{ ...good, baseUrl: undefined }, '"Base URL" is required.'],
    [{ ...good, timeout: Infinity }, '"timeout" must be a finite number.'],
    [{ ...good, timeout: NaN }, null],
    [{ ...good, sandbox: undefined }, '"sandbox" is required.'],
    // An invalid pattern is ignored.
    [{ ...good, region: "eu" }, null],
  ])("%j → %j", (values, expected) => {
    expect(testNewCredentials(fields, values)).toBe(expected);
  });

  it("sends set values only: unticked booleans as false, emptied numbers not at all", () => {
    expect(newCredentialsPayload(fields, { ...good, timeout: NaN, region: undefined })).toEqual(good);
    expect(newCredentialsPayload(fields, { ...good, timeout: 30, region: "eu" })).toEqual({ ...good, timeout: 30, region: "eu" });
  });
});

describe("editing a connection's credentials", () => {
  const kept = { token: "", baseUrl: "https://x", sandbox: true, timeout: undefined, region: "" };
  it.each([
    [kept, null],
    [{ ...kept, token: "abc" }, '"Access token" does not match the required pattern.'],
    [{ ...kept, token: "tok_new" }, null],
    [{ ...kept, baseUrl: "" }, '"Base URL" is required.'],
    [{ ...kept, sandbox: undefined }, '"sandbox" is required.'],
  ])("%j → %j", (values, expected) => {
    expect(testEditedCredentials(fields, values)).toBe(expected);
  });

  it("a blank secret keeps the stored one: only the other set fields are sent", () => {
    expect(editedCredentialsPayload(fields, { ...kept, token: "  " })).toEqual({ baseUrl: "https://x", sandbox: true, region: "" });
    expect(editedCredentialsPayload(fields, { ...kept, token: " tok_new" })).toMatchObject({ token: " tok_new" });
  });

  it.each([
    [field("token", "secret"), { token: "stored" }, ""],
    [field("sandbox", "boolean"), { sandbox: true }, true],
    [field("sandbox", "boolean"), { sandbox: "true" }, undefined],
    [field("timeout", "number"), { timeout: 30 }, 30],
    [field("timeout", "number"), {}, undefined],
    [field("region", "string"), { region: "eu" }, "eu"],
    [field("region", "string"), { region: 3 }, ""],
  ])("starting value of %j with %j is %j", (spec, stored, expected) => {
    expect(initialCredentialValue(spec, stored)).toBe(expected);
  });
});
