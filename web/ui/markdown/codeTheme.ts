// The look of a code block's body, shared by the plain body and the
// highlighted one, so the block neither changes size nor flashes from light
// to dark when the highlighting arrives.

import type { CSSProperties } from "react";
import oneDark from "react-syntax-highlighter/dist/esm/styles/prism/one-dark";

export const CODE_THEME: Record<string, CSSProperties> = oneDark;

/** What the body sets over the style's own box. */
export const CODE_BODY_OVERRIDES: CSSProperties = { margin: 0, padding: "0.6em 0.8em", fontSize: "0.8em", borderRadius: 0 };

// The body keeps the dark style's own background in both themes: its token
// colours are chosen for it and fade on a light surface.
export const CODE_BODY_STYLE: CSSProperties = { ...CODE_THEME['pre[class*="language-"]'], ...CODE_BODY_OVERRIDES };
export const CODE_TEXT_STYLE: CSSProperties = { ...CODE_THEME['code[class*="language-"]'], whiteSpace: "pre" };
