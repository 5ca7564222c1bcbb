import { fireEvent, render, screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { RegionGuard } from "./RegionGuard";

it("a region that fails to render shows its error in place, the rest stays, and Retry renders it anew", () => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
  let broken = true;
  function Card() {
    if (broken) throw new Error("bad record");
    return <p>Balance $12.50</p>;
  }
  try {
    render(
      <>
        <nav>Sidebar</nav>
        <RegionGuard label="The balance">
          <Card />
        </RegionGuard>
      </>,
    );
    expect(screen.getByText("Sidebar")).toBeInTheDocument();
    expect(screen.getByRole("alert")).toHaveTextContent("The balance could not be shown.");

    broken = false;
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(screen.getByText("Balance $12.50")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  } finally {
    vi.restoreAllMocks();
  }
});
