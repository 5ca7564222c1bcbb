/**
 * Where a lost session ends: a full page load of the sign-in page rather than
 * a router navigation, so nothing of the expired session survives in memory.
 */
export function redirectToSignIn(): void {
  window.location.href = "/sign-in";
}
