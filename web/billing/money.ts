/** Balances and transaction figures: "$" and two decimals. */
export function formatUsd(amount: number): string {
  return "$" + amount.toFixed(2);
}

/** A ledger amount with its direction: charges "-$1.50", credits (and zero) "+$0.00". */
export function formatSignedUsd(amount: number): string {
  return (amount < 0 ? "-$" : "+$") + Math.abs(amount).toFixed(2);
}

/** A typed dollar amount as whole cents, so what is shown and what is sent cannot differ; 0 when it does not parse. */
export function parseUsdCents(text: string): number {
  const value = Number.parseFloat(text.trim());
  if (!Number.isFinite(value)) return 0;
  return Math.round(value * 100);
}

export function centsToUsd(cents: number): number {
  return cents / 100;
}

export function formatCents(cents: number): string {
  const sign = cents < 0 ? "-" : "";
  const abs = Math.abs(cents);
  return `${sign}$${Math.floor(abs / 100)}.${String(abs % 100).padStart(2, "0")}`;
}
