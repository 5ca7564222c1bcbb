import type { CSSProperties, ReactNode } from "react";
import { Cog, Phone } from "lucide-react";

interface Tile {
  background: string;
  color: string;
  mark: (size: number) => ReactNode;
}

const letter = (text: string, color?: string) => (size: number) => (
  <span style={{ fontSize: Math.round(size * 0.6), fontWeight: 700, lineHeight: 1, color }}>{text}</span>
);

const squares = (size: number) => (
  <svg width={size} height={size} viewBox="0 0 20 20" aria-hidden="true">
    <rect x="0" y="0" width="9.5" height="9.5" fill="#F25022" />
    <rect x="10.5" y="0" width="9.5" height="9.5" fill="#7FBA00" />
    <rect x="0" y="10.5" width="9.5" height="9.5" fill="#00A4EF" />
    <rect x="10.5" y="10.5" width="9.5" height="9.5" fill="#FFB900" />
  </svg>
);

const fourColourG = (size: number) => (
  <span
    style={{
      fontSize: Math.round(size * 0.6) + 2,
      fontWeight: 700,
      lineHeight: 1,
      backgroundImage: "conic-gradient(#EA4335 0 25%, #4285F4 0 50%, #34A853 0 75%, #FBBC05 0)",
      WebkitBackgroundClip: "text",
      backgroundClip: "text",
      color: "transparent",
    }}
  >
    G
  </span>
);

const slackMark = (size: number) => (
  <svg width={size} height={size} viewBox="0 0 20 20" aria-hidden="true">
    <rect x="8" y="1" width="4" height="8" rx="2" fill="#36C5F0" />
    <rect x="11" y="8" width="8" height="4" rx="2" fill="#2EB67D" />
    <rect x="8" y="11" width="4" height="8" rx="2" fill="#ECB22E" />
    <rect x="1" y="8" width="8" height="4" rx="2" fill="#E01E5A" />
  </svg>
);

const cloud = (size: number) => (
  <svg width={size} height={size} viewBox="0 0 24 24" aria-hidden="true">
    <path d="M7 18a5 5 0 0 1-.6-9.96A6 6 0 0 1 17.7 9 4.5 4.5 0 0 1 17.5 18Z" fill="#00A1E0" />
  </svg>
);

const TILES: Record<string, Tile> = {
  google: { background: "#ffffff", color: "#000000", mark: fourColourG },
  microsoft: { background: "#ffffff", color: "#000000", mark: squares },
  github: { background: "#24292f", color: "#ffffff", mark: letter("GH") },
  slack: { background: "#ffffff", color: "#000000", mark: slackMark },
  discord: { background: "#ffffff", color: "#5865F2", mark: letter("D", "#5865F2") },
  notion: { background: "#ffffff", color: "#000000", mark: letter("N") },
  atlassian: { background: "#0052CC", color: "#ffffff", mark: letter("A") },
  xero: { background: "#13B5EA", color: "#ffffff", mark: letter("X") },
  myob: { background: "#6100A5", color: "#ffffff", mark: letter("M") },
  salesforce: { background: "#ffffff", color: "#00A1E0", mark: cloud },
  mobile: {
    background: "linear-gradient(135deg, #14b8a6, #10b981)",
    color: "#ffffff",
    mark: (size) => <Phone size={size} aria-hidden="true" />,
  },
  custom: {
    background: "linear-gradient(135deg, #8b5cf6, #d946ef)",
    color: "#ffffff",
    mark: (size) => <Cog size={size} aria-hidden="true" />,
  },
};

/** A provider's round tile; decorative, the provider's name is always written beside it. */
export function ProviderLogo({ provider, size = 40 }: { provider: string; size?: number }) {
  const tile = Object.hasOwn(TILES, provider) ? TILES[provider] : undefined;
  const box: CSSProperties = { width: size, height: size, minWidth: size };
  if (!tile) {
    return (
      <span
        aria-hidden="true"
        style={{ ...box, fontSize: Math.round(size / 2) }}
        className="inline-flex items-center justify-center rounded-full bg-[var(--theme-glass-bg)] font-semibold text-text-muted"
      >
        {provider.charAt(0).toUpperCase()}
      </span>
    );
  }
  return (
    <span
      aria-hidden="true"
      style={{ ...box, background: tile.background, color: tile.color }}
      className="inline-flex items-center justify-center rounded-full border border-border"
    >
      {tile.mark(Math.round(size * 0.55))}
    </span>
  );
}
