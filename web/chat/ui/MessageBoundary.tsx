import { Component, type ReactNode } from "react";

import type { ChatMessage } from "../types";

interface Props {
  message: ChatMessage;
  children: ReactNode;
}

interface State {
  failed: boolean;
  /** The version of the message that failed; a newer one gets another try. */
  failedOn: ChatMessage | null;
}

/**
 * Keeps a message that fails to render from taking the conversation (and the
 * window) down with it: that one message falls back to its plain text.
 */
export class MessageBoundary extends Component<Props, State> {
  state: State = { failed: false, failedOn: null };

  static getDerivedStateFromError(): Partial<State> {
    return { failed: true };
  }

  static getDerivedStateFromProps(props: Props, state: State): Partial<State> | null {
    if (state.failed && state.failedOn !== null && state.failedOn !== props.message) return { failed: false, failedOn: null };
    return null;
  }

  componentDidCatch(): void {
    this.setState({ failedOn: this.props.message });
  }

  render(): ReactNode {
    return this.state.failed ? <PlainMessage message={this.props.message} /> : this.props.children;
  }
}

function PlainMessage({ message }: { message: ChatMessage }) {
  const isUser = message.role === "user";
  return (
    <div className={isUser ? "flex justify-end" : "flex justify-start"} data-role={message.role} data-testid="chat-message">
      <p className="max-w-[95%] whitespace-pre-wrap [overflow-wrap:anywhere] text-sm text-text-primary" data-testid="message-as-text">
        {typeof message.content === "string" ? message.content : ""}
      </p>
    </div>
  );
}
