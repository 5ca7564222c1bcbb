import { CODE_BODY_STYLE, CODE_TEXT_STYLE } from "./codeTheme";

/** A code block's body without highlighting, laid out and coloured as the highlighted one is. */
export function PlainCode({ code }: { code: string }) {
  return (
    <div style={CODE_BODY_STYLE} data-testid="code-body">
      <code style={CODE_TEXT_STYLE}>{code}</code>
    </div>
  );
}
