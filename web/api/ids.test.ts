// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { createCorrelationId, ID_PREFIXES, prefixedId } from "./ids";

const CROCKFORD = /^[0-9ABCDEFGHJKMNPQRSTVWXYZ]{26}$/;

describe("identifiers", () => {
  afterEach(() => vi.useRealTimers());

  it("correlation ids are cor_ and a ULID, 30 characters", () => {
    const id = createCorrelationId();
    expect(ID_PREFIXES.correlation).toBe("cor");
    expect(id).toHaveLength(30);
    expect(id.slice(0, 4)).toBe("cor_");
    expect(id.slice(4)).toMatch(CROCKFORD);
  });

  it("encodes the current time in the first ten characters", () => {
    vi.useFakeTimers({ now: Date.UTC(2026, 0, 2, 3, 4, 5, 678) });
    const time = prefixedId("x").slice(2, 12);
    const decoded = [...time].reduce((n, c) => n * 32 + "0123456789ABCDEFGHJKMNPQRSTVWXYZ".indexOf(c), 0);
    expect(decoded).toBe(Date.UTC(2026, 0, 2, 3, 4, 5, 678));
  });

  it("two ids of one millisecond share the time part and differ in the random part", () => {
    vi.useFakeTimers({ now: 1_700_000_000_000 });
    const a = createCorrelationId();
    const b = createCorrelationId();
    expect(a.slice(4, 14)).toBe(b.slice(4, 14));
    expect(a.slice(14)).not.toBe(b.slice(14));
  });
});
