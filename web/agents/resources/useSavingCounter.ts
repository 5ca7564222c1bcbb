import { useCallback, useEffect, useRef } from "react";

/**
 * Counts the changes in flight; several may run at once, and the dialog stays
 * shut to dismissal until the last has settled.
 */
export function useSavingCounter(onSavingChange: (saving: boolean) => void) {
  const count = useRef(0);
  const report = useRef(onSavingChange);
  report.current = onSavingChange;
  useEffect(() => () => report.current(false), []);
  return useCallback(<T>(run: () => Promise<T>): Promise<T> => {
    count.current += 1;
    report.current(true);
    return run().finally(() => {
      count.current -= 1;
      report.current(count.current > 0);
    });
  }, []);
}
