import { formatCents, parseUsdCents } from "./money";

export const TOP_UP_PRESETS_USD = [25, 50, 100, 250, 500] as const;
export const MIN_TOP_UP_CENTS = 500;
export const MIN_TOP_UP_MESSAGE = "Minimum top-up is " + formatCents(MIN_TOP_UP_CENTS);

/** The amount of the form in whole cents: the chosen preset, else the typed text. */
export function topUpCents(preset: number | null, customText: string): number {
  return preset !== null ? preset * 100 : parseUsdCents(customText);
}

export const isBelowMinimum = (cents: number) => cents > 0 && cents < MIN_TOP_UP_CENTS;
