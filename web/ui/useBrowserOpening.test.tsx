import { act, renderHook, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

const openExternalUrl = vi.fn<(url: string) => Promise<void>>();
vi.mock("../native", () => ({ openExternalUrl: (url: string) => openExternalUrl(url) }));

const { useBrowserOpening } = await import("./useBrowserOpening");

describe("useBrowserOpening", () => {

  it.each([
    { what: "a refusal in text", thrown: "Not allowed to open url https://x.test", shown: "Couldn't open Billing: Not allowed to open url https://x.test" },
    { what: "an Error", thrown: new Error("opener gone"), shown: "Couldn't open Billing: opener gone" },
    { what: "a shapeless value", thrown: { code: 7 }, shown: "Couldn't open Billing: the browser did not open" },
  ])("keeps $what as the text to show", async ({ thrown, shown }) => {
    openExternalUrl.mockImplementation(() => Promise.reject(thrown));
    const { result } = renderHook(() => useBrowserOpening("Couldn't open Billing"));
    act(() => result.current.open("https://x.test/billing"));
    await waitFor(() => expect(result.current.error).toBe(shown));
    expect(openExternalUrl).toHaveBeenCalledWith("https://x.test/billing");
  });

  it("clears an earlier refusal when the next opening works", async () => {
    openExternalUrl.mockRejectedValueOnce("refused").mockResolvedValue(undefined);
    const { result } = renderHook(() => useBrowserOpening("Couldn't open the manifest"));
    act(() => result.current.open("https://x.test/a"));
    await waitFor(() => expect(result.current.error).toBe("Couldn't open the manifest: refused"));
    act(() => result.current.open("https://x.test/a"));
    expect(result.current.error).toBeNull();
    await act(() => Promise.resolve());
    expect(result.current.error).toBeNull();
  });
});
