import { waitFor } from "@testing-library/react";

import { formattingBehind } from "../../ui/markdown/formatBudget";

/** Resolves once no Markdown on the page waits for a frame to be formatted any more. */
export function untilFormatted(): Promise<void> {
  return waitFor(() => {
    if (formattingBehind()) throw new Error("Markdown still waits to be formatted");
  });
}
