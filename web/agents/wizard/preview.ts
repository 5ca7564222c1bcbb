// The platform's charge preview for one more managed agent, read defensively.
export interface ChargePreview {
  proratedNowUsd: number;
  monthlyUsd: number;
  monthlyUsdAfterDiscount: number | null;
  nextInvoiceUsd: number;
  discount: { percentOff: number; name: string | null; endsAt: string | null } | null;
}

const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : null);

export function parseChargePreview(data: unknown): ChargePreview | null {
  if (typeof data !== "object" || data === null) return null;
  const d = data as Record<string, unknown>;
  const proratedNowUsd = num(d.proratedNowUsd);
  const monthlyUsd = num(d.monthlyUsd);
  const nextInvoiceUsd = num(d.nextInvoiceUsd);
  if (proratedNowUsd === null || monthlyUsd === null || nextInvoiceUsd === null) return null;
  const raw = typeof d.discount === "object" && d.discount !== null ? (d.discount as Record<string, unknown>) : null;
  const percentOff = num(raw?.percentOff);
  return {
    proratedNowUsd,
    monthlyUsd,
    monthlyUsdAfterDiscount: num(d.monthlyUsdAfterDiscount),
    nextInvoiceUsd,
    discount:
      percentOff === null
        ? null
        : {
            percentOff,
            name: typeof raw?.name === "string" ? raw.name : null,
            endsAt: typeof raw?.endsAt === "string" ? raw.endsAt : null,
          },
  };
}

export const usd2 = (amount: number) => "$" + amount.toFixed(2);

/** "Visa ending in 4242"; the brand alone when the digits are unknown. */
export function cardLabel(card: { brand?: string | null; last4?: string | null }): string {
  const brand = card.brand ? card.brand.charAt(0).toUpperCase() + card.brand.slice(1) : "Card";
  return card.last4 ? `${brand} ending in ${card.last4}` : brand;
}
