import { Component, type ReactNode } from "react";

/** Keeps one record that fails to render from taking the page down with it. */
export class RenderGuard extends Component<{ children?: ReactNode; fallback?: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? (this.props.fallback ?? null) : this.props.children;
  }
}
