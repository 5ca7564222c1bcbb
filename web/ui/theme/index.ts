export { ThemeProvider, useTheme, type ThemeContextValue } from "./ThemeProvider";
export { THEME_STORAGE_KEY, type ResolvedTheme, type ThemeChoice } from "./themeChoice";
