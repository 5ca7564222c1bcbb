/** The text to show for a failure: the error's own message, else the fallback that names the action. */
export function errorText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}
