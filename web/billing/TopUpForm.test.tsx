import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { TopUpForm } from "./TopUpForm";

const submitButton = () => screen.getByRole<HTMLButtonElement>("button", { name: /^Add Credits/ });

describe("top-up form", () => {
  it.each([
    ["4.99", "Add Credits ($4.99)", true, true],
    ["5", "Add Credits ($5.00)", false, false],
    ["", "Add Credits", true, false],
  ])("typed %j reads %s, disabled %s, minimum message %s", (typed, label, disabled, message) => {
    render(<TopUpForm onTopUp={vi.fn()} />);
    fireEvent.change(screen.getByLabelText("Custom amount"), { target: { value: typed } });
    expect(submitButton().textContent?.trim()).toBe(label);
    expect(submitButton().disabled).toBe(disabled);
    expect(screen.queryByText("Minimum top-up is $5.00") !== null).toBe(message);
  });

  it("a preset after typing clears the field and takes over the amount", () => {
    render(<TopUpForm onTopUp={vi.fn()} />);
    fireEvent.change(screen.getByLabelText("Custom amount"), { target: { value: "30" } });
    fireEvent.click(screen.getByRole("button", { name: "$100" }));
    expect(screen.getByLabelText<HTMLInputElement>("Custom amount").value).toBe("");
    expect(submitButton().textContent?.trim()).toBe("Add Credits ($100.00)");
  });

  it("clears the amount after a top-up that went through, keeps it after one that did not", async () => {
    const onTopUp = vi.fn().mockResolvedValueOnce(false).mockResolvedValueOnce(true);
    render(<TopUpForm onTopUp={onTopUp} />);
    const field = screen.getByLabelText<HTMLInputElement>("Custom amount");
    fireEvent.change(field, { target: { value: "20" } });
    fireEvent.click(submitButton());
    await vi.waitFor(() => expect(submitButton().disabled).toBe(false));
    expect(field.value).toBe("20");
    // The form takes the next press once the screen has caught up with the first answer.
    await vi.waitFor(() => {
      if (onTopUp.mock.calls.length < 2) fireEvent.click(submitButton());
      expect(field.value).toBe("");
    });
    expect(onTopUp.mock.calls).toEqual([[20], [20]]);
  });
});
