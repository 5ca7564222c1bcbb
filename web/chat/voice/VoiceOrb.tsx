import type { ReactNode } from "react";

import type { VoiceStatus } from "./protocol";

interface VoiceOrbProps {
  status: VoiceStatus;
  active: boolean;
  /** Outer size in px; the glow, the thinking ring and the core scale from it. */
  size: number;
  ring: number;
  core: number;
  children?: ReactNode;
  coreStyle?: React.CSSProperties;
}

/** The call's pulse: a glow while listening or speaking, a turning ring while thinking. */
export function VoiceOrb({ status, active, size, ring, core, children, coreStyle }: VoiceOrbProps) {
  const pulsing = status === "listening" || status === "speaking";
  const speaking = status === "speaking";
  const glow = speaking ? 44 : active ? 24 : 12;
  return (
    <div className="relative flex shrink-0 items-center justify-center" style={{ width: size, height: size }} aria-hidden="true">
      {pulsing && (
        <div
          className="absolute inset-0 rounded-full"
          style={{
            background: "radial-gradient(circle, var(--theme-voice-glow) 0%, transparent 70%)",
            animation: `zelm-voice-pulse ${speaking ? 1.1 : 1.6}s ease-in-out infinite`,
          }}
        />
      )}
      {status === "thinking" && (
        <div
          className="absolute rounded-full border-2 border-transparent"
          style={{
            width: ring,
            height: ring,
            borderTopColor: "var(--theme-voice-accent)",
            animation: "zelm-voice-think 2.4s linear infinite",
          }}
        />
      )}
      <div
        className="relative flex items-center justify-center overflow-hidden rounded-full transition-transform duration-300"
        style={{
          width: core,
          height: core,
          opacity: status === "connecting" ? 0.5 : 1,
          transform: speaking ? "scale(1.06)" : undefined,
          boxShadow: `0 0 ${glow}px var(--theme-voice-glow)`,
          ...coreStyle,
        }}
      >
        {children}
      </div>
    </div>
  );
}
