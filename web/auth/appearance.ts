import type { ResolvedAppearanceTheme } from "./types";

export interface AuthAppearance {
  baseTheme?: unknown;
  variables: Record<string, string>;
  elements: Record<string, string>;
}

const PALETTE = {
  dark: {
    colorText: "#ededed",
    colorTextSecondary: "#b3b3b3",
    colorBackground: "#0d0d10",
    colorInputBackground: "rgba(255, 255, 255, 0.03)",
  },
  light: {
    colorText: "#111827",
    colorTextSecondary: "#4b5563",
    colorBackground: "#ffffff",
    colorInputBackground: "rgba(0, 0, 0, 0.03)",
  },
};

// Element classes use the theme tokens, so they follow the theme by themselves.
const ELEMENTS: Record<string, string> = {
  card: "bg-surface-raised border border-border shadow-elevated rounded-lg",
  formButtonPrimary: "bg-accent hover:bg-accent-hover text-white font-medium rounded-lg normal-case",
  formFieldInput:
    "bg-[var(--theme-glass-bg)] border border-border rounded-lg text-text-primary focus:border-accent",
  formFieldLabel: "text-text-secondary",
  headerTitle: "text-text-primary",
  headerSubtitle: "text-text-secondary",
  socialButtonsBlockButton:
    "border border-border text-text-primary hover:bg-[var(--theme-glass-bg-hover)] rounded-lg normal-case",
  footerActionLink: "text-accent hover:text-accent-hover",
};

/** The sign-in forms' look for a theme; `darkBaseTheme` is the SDK's own dark theme. */
export function authAppearance(theme: ResolvedAppearanceTheme, darkBaseTheme?: unknown): AuthAppearance {
  const palette = PALETTE[theme];
  return {
    baseTheme: theme === "dark" ? darkBaseTheme : undefined,
    variables: {
      colorPrimary: "#7c3aed",
      colorText: palette.colorText,
      colorInputText: palette.colorText,
      colorNeutral: palette.colorText,
      colorTextSecondary: palette.colorTextSecondary,
      colorBackground: palette.colorBackground,
      colorInputBackground: palette.colorInputBackground,
      colorDanger: "#ef4444",
      colorSuccess: "#10b981",
      colorWarning: "#f59e0b",
      fontFamily: '"Inter", system-ui, -apple-system, sans-serif',
      borderRadius: "0.5rem",
    },
    elements: ELEMENTS,
  };
}
