import { Children, isValidElement, type AnchorHTMLAttributes, type MouseEvent, type ReactNode } from "react";
import type { Components, ExtraProps } from "react-markdown";

import { openExternalUrl } from "../../native";
import { CodeBlock } from "./CodeBlock";
import { classifyLink } from "./links";

export interface MarkdownComponentOptions {
  /** Called with an app path when a link to one is clicked. */
  onNavigate?: (path: string) => void;
  copyButton?: boolean;
}

export type MarkdownComponents = Components;

/** Opens a URL outside the app; a refusal of the host has nowhere better to go than the console. */
export function openOutside(url: string): void {
  openExternalUrl(url).catch((error: unknown) => console.warn("[chat] could not open link", error));
}

type AnchorProps = AnchorHTMLAttributes<HTMLAnchorElement> & ExtraProps;

/**
 * A link in a reply. Only a path of this app navigates inside it; http, https,
 * mailto and tel open outside through the host; anything else is plain text.
 */
export function SafeLink({ href, children, onNavigate }: { href?: string; children?: ReactNode; onNavigate?: (path: string) => void }) {
  const target = classifyLink(href);
  if (target.kind === "inert") return <span className="chat-link-inert">{children}</span>;
  if (target.kind === "app") {
    const onClick = (event: MouseEvent<HTMLAnchorElement>) => {
      if (!onNavigate) return;
      event.preventDefault();
      onNavigate(target.path);
    };
    return (
      <a href={target.path} onClick={onClick}>
        {children}
      </a>
    );
  }
  const onClick = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    openOutside(target.url);
  };
  return (
    <a href={target.url} target="_blank" rel="noopener noreferrer" onClick={onClick}>
      {children}
    </a>
  );
}

function PreAsCodeBlock({ children }: { children?: ReactNode }) {
  const code = Children.toArray(children).find(isValidElement) as
    | { props: { className?: string; children?: ReactNode } }
    | undefined;
  if (!code) return <pre>{children}</pre>;
  return <CodeBlock className={code.props.className}>{code.props.children}</CodeBlock>;
}

/**
 * Renderer overrides of chat Markdown: code blocks with highlighting and copy,
 * and links that stay inside the app or leave it safely. Call once per
 * navigation handler (the result's identity lets settled blocks skip rendering).
 */
export function createMarkdownComponents({ onNavigate, copyButton = true }: MarkdownComponentOptions = {}): MarkdownComponents {
  const components: Components = {
    a: ({ href, children }: AnchorProps) => (
      <SafeLink href={href} onNavigate={onNavigate}>
        {children}
      </SafeLink>
    ),
  };
  // Block code is told apart from inline code by its enclosing "pre": a fence
  // without a language is still a block.
  if (copyButton) components.pre = PreAsCodeBlock;
  return components;
}
