// HTML pasted into the composer arrives as Markdown.

import TurndownService from "turndown";
import { gfm } from "turndown-plugin-gfm";

let converter: TurndownService | null = null;

/** The page's one converter: "#" headings, fenced code, GitHub tables, strikethrough and task lists. */
export function markdownPasteConverter(): TurndownService {
  if (!converter) {
    converter = new TurndownService({ headingStyle: "atx", codeBlockStyle: "fenced" });
    converter.use(gfm);
  }
  return converter;
}

export function htmlToMarkdown(html: string): string {
  return markdownPasteConverter().turndown(html);
}
