// @vitest-environment node
import { describe, expect, it } from "vitest";
import { unwrap, type ApiError } from "./result";

function thrown(fn: () => unknown): ApiError {
  try {
    fn();
  } catch (error) {
    return error as ApiError;
  }
  throw new Error("nothing thrown");
}

describe("unwrap", () => {
  it("gives the data of a success, even when it is absent", () => {
    expect(unwrap({ ok: true, data: { a: 1 } })).toEqual({ a: 1 });
    expect(unwrap({ ok: true, data: undefined })).toBeUndefined();
  });

  it("throws the failure's text with its status", () => {
    const error = thrown(() => unwrap({ ok: false, error: "Session expired", status: 401 }));
    expect(error).toBeInstanceOf(Error);
    expect(error.message).toBe("Session expired");
    expect(error.status).toBe(401);
  });

  it("throws without a status property when the failure has none", () => {
    const error = thrown(() => unwrap({ ok: false, error: "Network error" }));
    expect(error.message).toBe("Network error");
    expect("status" in error).toBe(false);
  });
});
