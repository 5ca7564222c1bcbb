// The highlighter loads with the first code block that needs it, and each
// grammar with the first block of its language, not with every window.
import { use } from "react";
import SyntaxHighlighter from "react-syntax-highlighter/dist/esm/prism-light";

import { highlightWork } from "./codeText";
import { createTokenRenderer } from "./codeTokens";
import { CODE_BODY_OVERRIDES, CODE_THEME } from "./codeTheme";
import { useFormattingTurn } from "./formatBudget";
import { grammarFor } from "./grammars";
import { PlainCode } from "./PlainCode";

const renderTokens = createTokenRenderer(CODE_THEME);

export default function HighlightedCode({ code, language }: { code: string; language: string }) {
  const grammar = use(grammarFor(language));
  // Blocks that arrive together (a session opened again) are highlighted a frame's worth at a time.
  const turn = useFormattingTurn(grammar === null ? null : code, grammar === null ? 0 : highlightWork(code));
  if (grammar === null || turn === null) return <PlainCode code={code} />;
  return (
    <SyntaxHighlighter
      language={grammar}
      style={CODE_THEME}
      customStyle={CODE_BODY_OVERRIDES}
      PreTag="div"
      data-testid="code-body"
      wrapLines={false}
      wrapLongLines={false}
      renderer={renderTokens}
    >
      {turn}
    </SyntaxHighlighter>
  );
}
