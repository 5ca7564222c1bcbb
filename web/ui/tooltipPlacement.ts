export type TooltipSide = "top" | "bottom" | "left" | "right";

export interface Box {
  top: number;
  left: number;
  width: number;
  height: number;
}

export interface Size {
  width: number;
  height: number;
}

export const TOOLTIP_GAP = 8;
export const VIEWPORT_MARGIN = 8;

const OPPOSITE: Record<TooltipSide, TooltipSide> = { top: "bottom", bottom: "top", left: "right", right: "left" };
const ORDER: TooltipSide[] = ["top", "bottom", "left", "right"];

function positionOn(side: TooltipSide, trigger: Box, tip: Size): { top: number; left: number } {
  const centreX = trigger.left + trigger.width / 2 - tip.width / 2;
  const centreY = trigger.top + trigger.height / 2 - tip.height / 2;
  switch (side) {
    case "top":
      return { top: trigger.top - TOOLTIP_GAP - tip.height, left: centreX };
    case "bottom":
      return { top: trigger.top + trigger.height + TOOLTIP_GAP, left: centreX };
    case "left":
      return { top: centreY, left: trigger.left - TOOLTIP_GAP - tip.width };
    case "right":
      return { top: centreY, left: trigger.left + trigger.width + TOOLTIP_GAP };
  }
}

function fits(side: TooltipSide, trigger: Box, tip: Size, viewport: Size): boolean {
  const { top, left } = positionOn(side, trigger, tip);
  switch (side) {
    case "top":
      return top >= VIEWPORT_MARGIN;
    case "bottom":
      return top + tip.height <= viewport.height - VIEWPORT_MARGIN;
    case "left":
      return left >= VIEWPORT_MARGIN;
    case "right":
      return left + tip.width <= viewport.width - VIEWPORT_MARGIN;
  }
}

const clamp = (value: number, size: number, extent: number) =>
  Math.max(VIEWPORT_MARGIN, Math.min(value, extent - VIEWPORT_MARGIN - size));

/**
 * Picks the first side where the tooltip fits (preferred, its opposite, then
 * the rest in a fixed order), falling back to the preferred side, and keeps
 * the result inside the viewport.
 */
export function placeTooltip(
  trigger: Box,
  tip: Size,
  viewport: Size,
  preferred: TooltipSide,
): { side: TooltipSide; top: number; left: number } {
  const candidates = [preferred, OPPOSITE[preferred], ...ORDER.filter((s) => s !== preferred && s !== OPPOSITE[preferred])];
  const side = candidates.find((s) => fits(s, trigger, tip, viewport)) ?? preferred;
  const { top, left } = positionOn(side, trigger, tip);
  return { side, top: clamp(top, tip.height, viewport.height), left: clamp(left, tip.width, viewport.width) };
}
