/**
 * Calls every listener with the value. One that throws is skipped, so a
 * single broken view never keeps the others from an update.
 */
export function notifyListeners<T>(listeners: Iterable<(value: T) => void>, value: T): void {
  for (const listener of [...listeners]) {
    try {
      listener(value);
    } catch {
      // Swallowed on purpose; see above.
    }
  }
}
