// @vitest-environment node
import { describe, expect, it } from "vitest";
import { placeTooltip, type TooltipSide } from "./tooltipPlacement";

const viewport = { width: 800, height: 600 };
const tip = { width: 100, height: 30 };
const at = (top: number, left: number) => ({ top, left, width: 40, height: 20 });

describe("placeTooltip", () => {
  it.each<[string, ReturnType<typeof at>, TooltipSide, TooltipSide, number, number]>([
    ["fits on the preferred side", at(300, 380), "top", "top", 262, 350],
    ["flips to the bottom near the top edge", at(10, 380), "top", "bottom", 38, 350],
    ["flips to the top near the bottom edge", at(570, 380), "bottom", "top", 532, 350],
    ["flips right near the left edge", at(300, 20), "left", "right", 295, 68],
    ["flips left near the right edge", at(300, 740), "right", "left", 295, 632],
    ["clamps a centred tooltip to the left margin", at(300, 0), "top", "top", 262, 8],
  ])("%s", (_, trigger, preferred, side, top, left) => {
    expect(placeTooltip(trigger, tip, viewport, preferred)).toEqual({ side, top, left });
  });

  it("tries the other axis when neither preferred side nor its opposite fit", () => {
    const tall = { width: 100, height: 290 };
    expect(placeTooltip(at(290, 380), tall, viewport, "top").side).toBe("left");
  });

  it("keeps the preferred side, clamped, when nothing fits", () => {
    const huge = { width: 790, height: 590 };
    expect(placeTooltip(at(290, 380), huge, viewport, "bottom")).toEqual({ side: "bottom", top: 8, left: 8 });
  });
});
