import { expect, it } from "vitest";
import { actionFailureText, failureText } from "./failureText";

it.each([
  [failureText(new Error("Card declined"), "Top-up failed"), "Card declined"],
  [failureText(new Error(""), "Top-up failed"), "Top-up failed"],
  [failureText("boom", "Top-up failed"), "Top-up failed"],
  [actionFailureText(new Error("Card declined"), "Top-up failed"), "Top-up failed: Card declined"],
  [actionFailureText(undefined, "Top-up failed"), "Top-up failed"],
])("%s", (actual, expected) => expect(actual).toBe(expected));
