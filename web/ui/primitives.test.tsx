import { fireEvent, render, screen } from "@testing-library/react";
import { createRef, useState } from "react";
import { describe, expect, it, vi } from "vitest";
import { Avatar } from "./Avatar";
import { AVATAR_COLORS } from "./avatarColor";
import { Button } from "./Button";
import { DataTable } from "./DataTable";
import { Input } from "./Input";
import { SegmentedControl } from "./SegmentedControl";
import { TrendCard } from "./TrendCard";
import { UsageBar } from "./UsageBar";

describe("Button", () => {
  it("while loading ignores clicks and shows the spinner before its label", () => {
    const onClick = vi.fn();
    render(
      <Button loading onClick={onClick}>
        Save
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Save" });
    expect(button).toBeDisabled();
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
    expect(button.firstElementChild).toBe(screen.getByTestId("spinner"));
  });

  it("forwards its ref and further attributes", () => {
    const ref = createRef<HTMLButtonElement>();
    render(
      <Button ref={ref} data-extra="1" variant="danger">
        Delete
      </Button>,
    );
    expect(ref.current).toHaveAttribute("data-extra", "1");
    expect(ref.current).toHaveAttribute("type", "button");
  });
});

describe("Input", () => {
  it("marks an error and ties its text to the field", () => {
    render(<Input label="Name" error="Required" />);
    const field = screen.getByLabelText("Name");
    expect(field).toHaveAttribute("aria-invalid", "true");
    expect(field).toHaveAccessibleDescription("Required");
  });
});

describe("Avatar", () => {
  it("shows the letter disc in the name's colour", () => {
    render(<Avatar name="ada" size="lg" />);
    const disc = screen.getByText("A");
    expect(disc.style.backgroundColor).not.toBe("");
    expect(disc.style.fontSize).toBe(`${Math.round(48 * 0.42)}px`);
    expect(AVATAR_COLORS).toHaveLength(8);
  });

  it("drops a broken image for the letter, and starts over for a new URL", () => {
    const { rerender } = render(<Avatar name="Bo" avatarUrl="https://img.test/broken.png" />);
    fireEvent.error(screen.getByRole("img"));
    expect(screen.queryByRole("img")).toBeNull();
    expect(screen.getByText("B")).toBeInTheDocument();
    rerender(<Avatar name="Bo" avatarUrl="https://img.test/other.png" />);
    const img = screen.getByRole("img");
    expect(img).toHaveClass("opacity-0");
    fireEvent.load(img);
    expect(img).toHaveClass("opacity-100");
  });

  it.each([
    ["sm", true, "10px"],
    ["xl", false, `${Math.round(112 * 0.28)}px`],
  ] as const)("presence dot for size %s online=%s is %s", (size, online, px) => {
    render(<Avatar name="C" size={size} online={online} />);
    const dot = screen.getByTestId("avatar-presence");
    expect(dot.style.width).toBe(px);
    expect(dot).toHaveAttribute("data-online", String(online));
  });
});

describe("UsageBar", () => {
  it.each([
    [123.4, "100"],
    [-5, "0"],
  ])("%d shows %s%%", (used, shown) => {
    render(<UsageBar label="Tokens" usedPct={used} />);
    const bar = screen.getByRole("progressbar", { name: "Tokens" });
    expect(bar).toHaveAttribute("aria-valuenow", shown);
    expect(screen.getByText(`${shown}%`)).toBeInTheDocument();
  });
});

describe("TrendCard", () => {
  it("shows no chip without a usable previous value", () => {
    render(<TrendCard label="Spend" current={100} previous={0} />);
    expect(screen.queryByText(/[↑↓→]/)).toBeNull();
  });

  it("shows a neutral chip for a change under half a percent", () => {
    render(<TrendCard label="Spend" current={100.4} previous={100} format={(v) => `$${v}`} />);
    expect(screen.getByText("→ 0.4%")).toHaveAttribute("data-direction", "flat");
    expect(screen.getByText("$100.4")).toBeInTheDocument();
  });
});

describe("SegmentedControl", () => {
  function Choice() {
    const [value, setValue] = useState("day");
    return (
      <SegmentedControl
        aria-label="Range"
        value={value}
        onChange={setValue}
        options={[
          { value: "day", label: "Day" },
          { value: "week", label: "Week" },
          { value: "month", label: "Month" },
        ]}
      />
    );
  }

  it("keeps only the chosen option in the tab order and wraps with the arrows", () => {
    render(<Choice />);
    const [day, week, month] = screen.getAllByRole("radio");
    expect([day.tabIndex, week.tabIndex, month.tabIndex]).toEqual([0, -1, -1]);
    fireEvent.keyDown(day, { key: "ArrowLeft" });
    expect(month).toHaveAttribute("aria-checked", "true");
    expect(month).toHaveFocus();
    fireEvent.keyDown(month, { key: "ArrowDown" });
    expect(day).toHaveAttribute("aria-checked", "true");
    fireEvent.click(week);
    expect(week).toHaveAttribute("aria-checked", "true");
  });
});

describe("DataTable", () => {
  const columns = [
    { key: "name", header: "Name", render: (r: { id: string; name: string }) => r.name },
    { key: "id", header: "Id", render: (r: { id: string; name: string }) => r.id, primary: true },
  ];

  it("shows the empty message without rows", () => {
    render(<DataTable columns={columns} data={[]} keyExtractor={(r) => r.id} />);
    expect(screen.getByRole("status")).toHaveTextContent("No data");
  });

  it("heads mobile cards with the primary column and reports row clicks", () => {
    const onRowClick = vi.fn();
    const { container } = render(
      <DataTable
        columns={columns}
        data={[{ id: "r1", name: "First" }]}
        keyExtractor={(r) => r.id}
        onRowClick={onRowClick}
        ariaLabel="Rows"
      />,
    );
    const card = container.querySelector('[data-layout="cards"] > div')!;
    expect(card.firstElementChild).toHaveTextContent("r1");
    fireEvent.click(screen.getByRole("table", { name: "Rows" }).querySelector("tbody tr")!);
    expect(onRowClick).toHaveBeenCalledWith({ id: "r1", name: "First" });
  });
});
