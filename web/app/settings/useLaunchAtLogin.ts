import { useEffect, useRef, useState } from "react";
import { isAutostartEnabled, setAutostartEnabled } from "../../native/bridge";
import { errorText } from "../../ui/errorText";

export interface LaunchAtLogin {
  enabled: boolean;
  error: string | null;
  toggle: (next: boolean) => void;
}

const message = (e: unknown) => errorText(e, "The host did not answer.");

/**
 * The host's launch-at-login state, read once per visit. A change shows at
 * once; a refused change is reported and the switch goes back. A change made
 * before the first read answers wins over that answer.
 */
export function useLaunchAtLogin(): LaunchAtLogin {
  const [enabled, setEnabled] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const touched = useRef(false);

  useEffect(() => {
    let live = true;
    isAutostartEnabled().then(
      (value) => {
        if (live && !touched.current) setEnabled(value);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  const toggle = (next: boolean) => {
    touched.current = true;
    setEnabled(next);
    setError(null);
    setAutostartEnabled(next).catch((e: unknown) => {
      setEnabled(!next);
      setError(`Could not ${next ? "turn on" : "turn off"} launch at login: ${message(e)}`);
    });
  };

  return { enabled, error, toggle };
}
