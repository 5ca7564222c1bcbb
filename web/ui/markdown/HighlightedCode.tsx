// The highlighter and its grammars are most of the UI's script: they load on
// the first code block that needs them, not with every window.
import type { CSSProperties } from "react";
import { Prism as SyntaxHighlighter } from "react-syntax-highlighter";
import oneDark from "react-syntax-highlighter/dist/esm/styles/prism/one-dark";

import { createTokenRenderer } from "./codeTokens";

// The body keeps the dark style's own background in both themes: its token
// colours are chosen for it and fade on a light surface.
const CODE_STYLE: CSSProperties = { margin: 0, padding: "0.6em 0.8em", fontSize: "0.8em", borderRadius: 0 };
const THEME: Record<string, CSSProperties> = oneDark;
const renderTokens = createTokenRenderer(THEME);

export default function HighlightedCode({ code, language }: { code: string; language: string }) {
  return (
    <SyntaxHighlighter
      language={language}
      style={THEME}
      customStyle={CODE_STYLE}
      PreTag="div"
      wrapLines={false}
      wrapLongLines={false}
      renderer={renderTokens}
    >
      {code}
    </SyntaxHighlighter>
  );
}
