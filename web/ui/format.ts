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

/** How a date the platform sent shows when it names no day a person could mean. */
export const UNKNOWN_DATE = "Unknown date";

/** Four-digit years only: a later one is no date the platform meant, and would not read as one ("1/1/100000"). */
const LAST_YEAR = 9999;

/**
 * The moment a platform value names: a date text, or a count of
 * milliseconds (seconds with `unit` "s") since 1970. Null when it names none
 * a person could mean: nothing, no date, or a day outside the years 1 to
 * 9999 where the viewer is.
 */
export function readDate(value: unknown, unit: "ms" | "s" = "ms"): Date | null {
  let time = NaN;
  if (value instanceof Date) time = value.getTime();
  else if (typeof value === "number") time = unit === "s" ? value * 1000 : value;
  else if (typeof value === "string" && value.trim() !== "") time = Date.parse(value);
  if (!Number.isFinite(time)) return null;
  const date = new Date(time);
  const year = date.getFullYear();
  return year >= 1 && year <= LAST_YEAR ? date : null;
}

/** The day of `value` in the viewer's locale (or as `format` writes it), or `UNKNOWN_DATE`. */
export function formatDate(value: unknown, unit: "ms" | "s" = "ms", format?: Intl.DateTimeFormat): string {
  const date = readDate(value, unit);
  if (!date) return UNKNOWN_DATE;
  return format ? format.format(date) : date.toLocaleDateString();
}

/** The day and time of `value` in the viewer's locale, or `UNKNOWN_DATE`. */
export function formatDateTime(value: unknown): string {
  return readDate(value)?.toLocaleString() ?? UNKNOWN_DATE;
}
