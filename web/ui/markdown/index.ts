// Markdown rendering shared by the chat replies and the knowledge documents:
// safe links, highlighted code blocks with copy, and the link classifier.
export { classifyLink, isAppPath, safeWebUrl, type LinkTarget } from "./links";
export { createMarkdownComponents, openOutside, SafeLink, type MarkdownComponents } from "./markdownComponents";
export { CodeBlock } from "./CodeBlock";
export { copyText, useTimedValue } from "./useTimedValue";
