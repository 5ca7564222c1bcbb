import { useCallback, useState } from "react";
import { openExternalUrl } from "../native";
import { errorText } from "./errorText";

/**
 * Hands an address to the system browser. A refused opening is kept as the
 * text to show beside the control that was pressed, prefixed with `failure`.
 */
export function useBrowserOpening(failure: string): { open: (url: string) => void; error: string | null } {
  const [error, setError] = useState<string | null>(null);
  const open = useCallback(
    (url: string) => {
      setError(null);
      openExternalUrl(url).catch((thrown: unknown) => setError(`${failure}: ${errorText(thrown, "the browser did not open")}`));
    },
    [failure],
  );
  return { open, error };
}
