const COLORS = ["#7c3aed", "#3b82f6", "#10b981", "#f59e0b", "#ef4444", "#ec4899"];
export const CONFETTI_PIECES = 40;
export const CONFETTI_DONE_MS = 1500;

export interface ConfettiPiece {
  color: string;
  leftPct: number;
  rotateDeg: number;
  scale: number;
  dx: number;
  /** Includes the fall under gravity at the end of the burst. */
  dy: number;
  round: boolean;
}

export function confettiPieces(random: () => number = Math.random): ConfettiPiece[] {
  return Array.from({ length: CONFETTI_PIECES }, () => {
    const color = COLORS[Math.floor(random() * COLORS.length)];
    const leftPct = 50 + (random() - 0.5) * 20;
    const rotateDeg = random() * 360;
    const scale = 0.5 + random() * 0.7;
    const theta = random() * 2 * Math.PI;
    const r = 80 + random() * 160;
    const round = random() < 0.5;
    return { color, leftPct, rotateDeg, scale, dx: Math.cos(theta) * r, dy: Math.sin(theta) * r - 60 + 120, round };
  });
}
