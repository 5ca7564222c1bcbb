import { Component, type ReactNode } from "react";
import { ErrorMessage } from "./ErrorMessage";

interface RegionGuardProps {
  children?: ReactNode;
  /** Names the region in its error, e.g. "This step". */
  label?: string;
  /** Shown instead of the standard error; a guard around one record of a list may show nothing. */
  fallback?: ReactNode;
  className?: string;
}

/**
 * Keeps a region that fails to render from taking the window down with it:
 * the region shows a short error with Retry, the rest of the page stays.
 */
export class RegionGuard extends Component<RegionGuardProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  private retry = () => this.setState({ failed: false });

  render() {
    if (!this.state.failed) return this.props.children;
    if (this.props.fallback !== undefined) return this.props.fallback;
    return (
      <ErrorMessage
        variant="box"
        className={this.props.className}
        title={`${this.props.label ?? "This part"} could not be shown.`}
        onRetry={this.retry}
      />
    );
  }
}
