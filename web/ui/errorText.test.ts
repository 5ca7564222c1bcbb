// @vitest-environment node
import { expect, it } from "vitest";
import { errorText, withReason } from "./errorText";

it.each<[string, unknown, string]>([
  ["an error's own message", new Error("Card declined"), "Card declined"],
  ["an error without a message", new Error(""), "Top-up failed"],
  ["a plain object with a message, as the platform's failures arrive", { message: "Quota reached" }, "Quota reached"],
  ["a plain object without one", { code: 7 }, "Top-up failed"],
  ["a message that is not text", { message: { nested: true } }, "Top-up failed"],
  ["a thrown text", "offline", "offline"],
  ["blank text", "  ", "Top-up failed"],
  ["nothing at all", undefined, "Top-up failed"],
  ["null", null, "Top-up failed"],
])("%s", (_label, thrown, expected) => {
  expect(errorText(thrown, "Top-up failed")).toBe(expected);
});

it.each<[string, unknown, string]>([
  ["an error's own message follows the lead", new Error("no browser"), "Couldn't open the browser for checkout: no browser"],
  ["a plain object's message follows the lead", { message: "denied" }, "Couldn't open the browser for checkout: denied"],
  ["a plain object without one leaves the lead alone", { code: 7 }, "Couldn't open the browser for checkout"],
  ["nothing at all leaves the lead alone", undefined, "Couldn't open the browser for checkout"],
])("with a reason: %s", (_label, thrown, expected) => {
  expect(withReason("Couldn't open the browser for checkout", thrown)).toBe(expected);
});
