// The highlighter loads with the first code block that needs it, and each
// grammar with the first block of its language, not with every window.
import { useEffect, useState } from "react";
import SyntaxHighlighter from "react-syntax-highlighter/dist/esm/prism-light";

import { highlightWork } from "./codeText";
import { createTokenRenderer } from "./codeTokens";
import { CODE_BODY_OVERRIDES, CODE_THEME } from "./codeTheme";
import { useFormattingTurn } from "./formatBudget";
import { grammarFor, loadedGrammar } from "./grammars";
import { PlainCode } from "./PlainCode";

const renderTokens = createTokenRenderer(CODE_THEME);

export default function HighlightedCode({ code, language }: { code: string; language: string }) {
  const grammar = useGrammar(language);
  // Blocks that arrive together (a session opened again) are highlighted a frame's worth at a time.
  const turn = useFormattingTurn(grammar ? code : null, grammar ? highlightWork(code) : 0);
  if (!grammar || turn === null) return <PlainCode code={code} />;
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

/** The grammar of the language once it has loaded; null when there is none, undefined until then. */
function useGrammar(language: string): string | null | undefined {
  const [grammar, setGrammar] = useState(() => loadedGrammar(language));
  useEffect(() => {
    let current = true;
    setGrammar(loadedGrammar(language));
    void grammarFor(language).then((found) => current && setGrammar(found));
    return () => {
      current = false;
    };
  }, [language]);
  return grammar;
}
