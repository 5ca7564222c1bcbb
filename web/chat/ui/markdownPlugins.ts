// Small tree transforms for chat Markdown.

import type { Element, ElementContent, Root as HastRoot } from "hast";
import type { Break, Parent as MdastParent, Root as MdastRoot, Text } from "mdast";

/** Elements the caret is put after rather than inside. */
const LEAF_ELEMENTS = new Set(["br", "hr", "img", "input", "pre"]);

const caret = (): Element => ({
  type: "element",
  tagName: "span",
  properties: { className: ["chat-streaming-caret"], ariaHidden: "true", dataTestid: "streaming-caret" },
  children: [],
});

const isBlankText = (node: ElementContent) => node.type === "text" && node.value.trim() === "";

/**
 * Puts the streaming caret right after the last character: inside the
 * deepest last element (the paragraph, list item or table cell that is
 * growing), not on a line of its own after it.
 */
export function rehypeStreamingCaret() {
  return (tree: HastRoot) => {
    let parent: HastRoot | Element = tree;
    for (;;) {
      const children = parent.children as ElementContent[];
      let last: ElementContent | undefined;
      for (let i = children.length - 1; i >= 0; i--) {
        if (!isBlankText(children[i])) {
          last = children[i];
          break;
        }
      }
      if (last?.type === "element" && !LEAF_ELEMENTS.has(last.tagName)) {
        parent = last;
        continue;
      }
      (parent.children as ElementContent[]).push(caret());
      return;
    }
  };
}

/**
 * Wraps each table in a box that scrolls sideways, so a table wider than its
 * bubble scrolls inside it instead of running past the bubble's edge. The box
 * takes focus, so the keyboard can scroll it too.
 */
export function rehypeScrollingTables() {
  return (tree: HastRoot) => {
    const wrap = (parent: HastRoot | Element) => {
      parent.children = parent.children.map((child) => {
        if (child.type !== "element") return child;
        if (child.tagName !== "table") {
          wrap(child);
          return child;
        }
        return { type: "element", tagName: "div", properties: { className: ["chat-table-scroll"], tabIndex: 0 }, children: [child] };
      }) as typeof parent.children;
    };
    wrap(tree);
  };
}

function splitLines(parent: MdastParent): void {
  const next: MdastParent["children"] = [];
  for (const child of parent.children) {
    if (child.type === "text" && child.value.includes("\n")) {
      child.value.split("\n").forEach((line, i) => {
        if (i > 0) next.push({ type: "break" } as Break);
        if (line !== "") next.push({ type: "text", value: line } as Text);
      });
      continue;
    }
    // Code and inline code hold their text in `value`, so they are never entered here.
    if ("children" in child) splitLines(child as MdastParent);
    next.push(child);
  }
  parent.children = next;
}

/** Every line break typed in the text stays a line break (a person's own message). */
export function remarkHardBreaks() {
  return (tree: MdastRoot) => splitLines(tree);
}

const isList = (node: ElementContent | undefined): node is Element => node?.type === "element" && (node.tagName === "ul" || node.tagName === "ol");

function addClass(element: Element, name: string): void {
  const classes = element.properties.className;
  element.properties.className = [...(Array.isArray(classes) ? classes : []), name];
}

export interface JoinedListOptions {
  /** The first list goes on from the part before. */
  before: boolean;
  /** The last list goes on in the part after. */
  after: boolean;
}

/**
 * Marks the lists at the edges of a part of a list that was cut in parts, so
 * the parts' lists sit together as one list would, without the gap between
 * two lists.
 */
export function rehypeJoinedList({ before, after }: JoinedListOptions) {
  return (tree: HastRoot) => {
    const elements = (tree.children as ElementContent[]).filter((child) => child.type === "element");
    const first = elements[0];
    const last = elements[elements.length - 1];
    if (before && isList(first)) addClass(first, "chat-list-continued");
    if (after && isList(last)) addClass(last, "chat-list-continues");
  };
}
