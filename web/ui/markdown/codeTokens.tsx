// Renders a highlighted code block's tokens. The highlighter's own renderer
// works out every token's style from the whole style sheet again (a hundred
// selectors per token), which made a reply with a few code blocks take longer
// to render than all of its Markdown; here each class list is worked out once.

import { createElement, type CSSProperties, type ReactNode } from "react";
import type { SyntaxHighlighterProps } from "react-syntax-highlighter";

type RendererProps = Parameters<NonNullable<SyntaxHighlighterProps["renderer"]>>[0];
type TokenNode = RendererProps["rows"][number];

export type TokenStyles = Record<string, CSSProperties>;

/** Every order of every choice of the names, shortest first; a sheet's compound selectors are looked up this way. */
function arrangements(names: readonly string[]): string[] {
  const found: string[] = [];
  const pick = (size: number, chosen: string[], used: Set<number>) => {
    if (chosen.length === size) {
      found.push(chosen.join("."));
      return;
    }
    names.forEach((name, i) => {
      if (used.has(i)) return;
      used.add(i);
      pick(size, [...chosen, name], used);
      used.delete(i);
    });
  };
  for (let size = 1; size <= names.length; size++) pick(size, [], new Set());
  return found;
}

interface Look {
  className?: string;
  style: CSSProperties;
}

/** A renderer for the highlighter that shows tokens in the sheet's colours, as inline styles. */
export function createTokenRenderer(sheet: TokenStyles): (props: RendererProps) => ReactNode {
  const sheetClasses = new Set(Object.keys(sheet).flatMap((selector) => selector.split(".")));
  const looks = new Map<string, Look>();

  const lookOf = (classNames: readonly string[]): Look => {
    const key = classNames.join(" ");
    let look = looks.get(key);
    if (!look) {
      // Only the first four names take part in compound selectors: the sheets have none longer.
      const named = classNames.filter((name) => name !== "token").slice(0, 4);
      const style: CSSProperties = {};
      for (const selector of named.length > 1 ? arrangements(named) : named) Object.assign(style, sheet[selector]);
      const kept = classNames.filter((name) => !sheetClasses.has(name));
      const className = [...(classNames.includes("token") ? ["token"] : []), ...kept].join(" ") || undefined;
      look = { className, style };
      looks.set(key, look);
    }
    return look;
  };

  const render = (node: TokenNode, key: number): ReactNode => {
    if (node.type === "text") return node.value;
    if (!node.tagName) return null;
    const { className, style, ...rest } = node.properties ?? { className: [] };
    const look = lookOf((className ?? []) as string[]);
    const children = (node.children ?? []).map(render);
    return createElement(node.tagName, { ...rest, key, className: look.className, style: { ...style, ...look.style } }, ...children);
  };

  return ({ rows }) => rows.map(render);
}
