import { useEffect, useRef, useState, type CSSProperties } from "react";
import "./confetti.css";
import { CONFETTI_DONE_MS, confettiPieces } from "./confettiPieces";

export function Confetti({ onDone }: { onDone: () => void }) {
  const [pieces] = useState(() => confettiPieces());
  const done = useRef(onDone);
  done.current = onDone;

  // Called a little after the 1.2 s burst so the last pieces have faded out.
  useEffect(() => {
    const timer = setTimeout(() => done.current(), CONFETTI_DONE_MS);
    return () => clearTimeout(timer);
  }, []);

  return (
    <div className="pointer-events-none absolute inset-0 z-10 overflow-hidden" aria-hidden data-testid="confetti">
      {pieces.map((p, i) => {
        const size = p.round ? 6 : 8;
        const style = {
          position: "absolute",
          left: `${p.leftPct}%`,
          top: "40%",
          width: size,
          height: size,
          borderRadius: p.round ? "9999px" : 2,
          background: p.color,
          "--confetti-rotate": `${p.rotateDeg}deg`,
          "--confetti-scale": p.scale,
          "--confetti-dx": `${p.dx}px`,
          "--confetti-dy": `${p.dy}px`,
          animation: "confetti-burst 1.2s cubic-bezier(0.25, 0.46, 0.45, 0.94) 1 forwards",
        } as CSSProperties;
        return <span key={i} style={style} />;
      })}
    </div>
  );
}
