// @vitest-environment node
import { renderToStaticMarkup } from "react-dom/server";
// The ES module build, as the app loads the highlighter.
import SyntaxHighlighter from "react-syntax-highlighter/dist/esm/prism";
import oneDark from "react-syntax-highlighter/dist/esm/styles/prism/one-dark";
import { describe, expect, it } from "vitest";

import { createTokenRenderer } from "./codeTokens";

const renderTokens = createTokenRenderer(oneDark);

describe("createTokenRenderer", () => {
  it.each([
    ["ts", "export function add(a: number, b: number): number {\n  return a + b; // sum\n}"],
    ["css", ".a > .b:hover { color: rgb(1, 2, 3); background: url(x.png) !important; }"],
    ["json", '{ "a": [1, 2.5, null, true], "b": "text" }'],
    ["markdown", "# Title\n\n- [link](https://example.com) **bold** `code`"],
    ["python", "def f(x):\n    return f'{x!r}'  # comment"],
  ])("draws %s exactly as the highlighter's own renderer does", (language, code) => {
    const draw = (renderer?: typeof renderTokens) =>
      renderToStaticMarkup(
        <SyntaxHighlighter language={language} style={oneDark} PreTag="div" wrapLines={false} wrapLongLines={false} renderer={renderer}>
          {code}
        </SyntaxHighlighter>,
      );
    const own = draw(renderTokens);
    expect(own).toContain('class="token');
    expect(own).toBe(draw());
  });
});
