// Sign-in, the end of a sign-in redirect, and the accounts signed in side by side.
export { SignInPage } from "./SignInPage";
export { OAuthCallbackPage } from "./OAuthCallbackPage";
export { AccountSwitcherList, type AccountSwitcherListProps } from "./AccountSwitcherList";
export { useMultiSession, type MultiSession } from "./useMultiSession";
export { accountDisplayName, type AccountSession } from "./accountSessions";
