/** Prices: whole dollars without separators or decimals ("$29"), other amounts with two decimals ("$12.50"). */
export function formatPriceUsd(amount: number): string {
  return "$" + (Number.isInteger(amount) ? String(amount) : amount.toFixed(2));
}

/** Usage costs: dollars with four decimals. */
export function formatCostUsd(amount: number): string {
  return "$" + amount.toFixed(4);
}

/**
 * Label of a usage period key: an hour key "2025-03-04T09" reads "03-04 09:00",
 * a month key "2025-03" stays as it is, a day key "2025-03-04" reads "03-04".
 */
export function formatPeriodLabel(key: string): string {
  if (key.includes("T")) return key.slice(5, 10) + " " + key.slice(11) + ":00";
  if (key.length === 7) return key;
  return key.slice(5);
}

export function formatFileSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${(bytes / 1024).toFixed(1)} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}
