// The theme's accent and muted texts on their soft badge backgrounds fall
// below readable contrast in the dark theme; badges here keep their tint and
// take the primary text colour.
export const BADGE_TEXT = "text-text-primary!";
