import { memo, type MouseEvent } from "react";
import { Check, Copy, FileText } from "lucide-react";

import { cn } from "../../ui";
import type { ChatAttachment, ChatMessage } from "../types";
import { ChatMarkdown } from "./ChatMarkdown";
import { formatFileSize } from "../../ui/format";
import { safeWebUrl } from "../../ui/markdown/links";
import type { MarkdownComponents } from "../../ui/markdown/markdownComponents";
import { openOutside } from "../../ui/markdown/markdownComponents";
import { copyText, useTimedValue } from "../../ui/markdown/useTimedValue";

export interface MessageBubbleProps {
  message: ChatMessage;
  markdownComponents?: MarkdownComponents;
  groupedWithPrevious?: boolean;
  /** Sends a message marked as not sent once more. */
  onResend?: (messageId: string) => void;
  /** Reads the history again for a message marked as not confirmed. */
  onCheck?: (messageId: string) => void;
  /** Drops a message marked as not sent, or as not told about. */
  onDiscard?: (messageId: string) => void;
}

function AttachmentLink({ attachment }: { attachment: ChatAttachment }) {
  // Attachment URLs come from the service like the reply itself: only web URLs open, and outside the app.
  const url = safeWebUrl(attachment.url);
  const open = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    if (url) openOutside(url);
  };
  if (attachment.type === "image" && url) {
    return (
      <a href={url} target="_blank" rel="noopener noreferrer" onClick={open} className="block overflow-hidden rounded-lg">
        <img src={url} alt={attachment.filename} className="max-h-[200px] max-w-[200px] rounded-lg object-cover" />
      </a>
    );
  }
  const chip = (
    <>
      <FileText size={14} aria-hidden className="shrink-0 text-text-muted" />
      <span className="max-w-[150px] truncate">{attachment.filename}</span>
      {attachment.size > 0 && <span className="text-text-muted">{formatFileSize(attachment.size)}</span>}
    </>
  );
  const chipClass = "inline-flex items-center gap-1.5 rounded-lg border border-border bg-surface-2 px-2 py-1 text-xs text-text-secondary";
  if (!url) return <span className={chipClass}>{chip}</span>;
  return (
    <a href={url} target="_blank" rel="noopener noreferrer" onClick={open} className={cn(chipClass, "hover:border-border-hover")}>
      {chip}
    </a>
  );
}

function CopyMessageButton({ content, beside }: { content: string; beside: boolean }) {
  const [copied, showCopied] = useTimedValue(false);
  const onClick = async () => {
    // A refused clipboard is not worth a message here.
    if (await copyText(content)) showCopied(true, 1500);
  };
  return (
    <button
      type="button"
      aria-label="Copy message"
      onClick={onClick}
      className={cn(
        "absolute z-10 rounded-md border border-border bg-surface-elevated p-1 text-text-muted hover:text-text-primary md:opacity-0 md:group-hover/bubble:opacity-100 md:focus-visible:opacity-100",
        // A user bubble stands flush right and next to the bubbles of its group, so the free room is at its left.
        beside ? "top-0 right-full mr-1" : "-top-3 right-1",
      )}
    >
      {copied ? <Check size={12} className="text-success" aria-hidden /> : <Copy size={12} aria-hidden />}
    </button>
  );
}

type DeliveryAction = (messageId: string) => void;

interface DeliveryNoteProps {
  message: ChatMessage;
  onResend?: DeliveryAction;
  onCheck?: DeliveryAction;
  onDiscard?: DeliveryAction;
}

function DeliveryNote({ message, onResend, onCheck, onDiscard }: DeliveryNoteProps) {
  const notKept = message.notKept && (
    <p className="mt-0.5 text-right text-[11px] text-text-muted">Couldn&apos;t keep a copy on this device: closing the app loses it.</p>
  );
  if (message.delivery === "pending") {
    return (
      <>
        <p className="mt-0.5 text-right text-[11px] text-text-muted" data-testid="message-delivery">
          Sending…
        </p>
        {notKept}
      </>
    );
  }
  // Not sent: it never reached the service. Not confirmed: it left, and whether it arrived is not known yet.
  // Unknown: the history cannot tell whether it arrived, and never will; sending it again is the user's call.
  const [text, actions]: [string, [string, DeliveryAction | undefined][]] =
    message.delivery === "unconfirmed"
      ? ["Not confirmed", [["Check again", onCheck]]]
      : [
          message.delivery === "unknown" ? "Couldn't tell whether it arrived: sent again, it may show twice" : "Not sent",
          [
            ["Send again", onResend],
            ["Discard", onDiscard],
          ],
        ];
  return (
    <>
      <p role="alert" className="mt-0.5 flex flex-wrap items-center justify-end gap-x-2 text-[11px] text-danger" data-testid="message-delivery">
        {text}
        {actions.map(
          ([label, act]) =>
            act && (
              <button key={label} type="button" onClick={() => act(message.id)} className="font-medium text-accent hover:underline">
                {label}
              </button>
            ),
        )}
      </p>
      {notKept}
    </>
  );
}

function MessageBubbleImpl({ message, markdownComponents, groupedWithPrevious = false, onResend, onCheck, onDiscard }: MessageBubbleProps) {
  const isUser = message.role === "user";
  const attachments = message.attachments ?? [];
  return (
    <div
      className={cn("chat-message-enter flex flex-col", isUser ? "items-end" : "items-start")}
      data-role={message.role}
      data-delivery={message.delivery}
      data-testid="chat-message"
    >
      <div
        className={cn(
          "group/bubble relative min-w-0",
          isUser
            ? "max-w-[95%] border px-3.5 py-2 text-sm text-text-primary md:max-w-[80%]"
            : "w-full text-[15px] text-text-primary",
        )}
        style={
          isUser
            ? {
                background: "var(--theme-bubble-user-bg)",
                borderColor: "var(--theme-bubble-user-border)",
                borderRadius: "var(--theme-bubble-radius)",
                borderTopRightRadius: groupedWithPrevious ? "var(--theme-bubble-radius-tight)" : undefined,
              }
            : undefined
        }
      >
        <CopyMessageButton content={message.content} beside={isUser} />
        <ChatMarkdown
          content={message.content}
          components={markdownComponents}
          streaming={message.streaming === true}
          hardBreaks={isUser}
        />
        {attachments.length > 0 && (
          <div className="mt-2 flex flex-wrap gap-2">
            {attachments.map((attachment, i) => (
              <AttachmentLink key={`${i}:${attachment.id}`} attachment={attachment} />
            ))}
          </div>
        )}
      </div>
      {isUser && message.delivery && <DeliveryNote message={message} onResend={onResend} onCheck={onCheck} onDiscard={onDiscard} />}
    </div>
  );
}

export const MessageBubble = memo(MessageBubbleImpl);
