/** A failure's own message, else the fixed text that names the action. */
export function failureText(cause: unknown, fallback: string): string {
  return cause instanceof Error && cause.message ? cause.message : fallback;
}

/**
 * A page-level failure: the fixed text naming the action, then the reason.
 * Every envelope carries some message, so the action's name would otherwise
 * never show, and the page error sits away from the control that acted.
 */
export function actionFailureText(cause: unknown, action: string): string {
  const reason = cause instanceof Error ? cause.message : "";
  return reason ? `${action}: ${reason}` : action;
}
