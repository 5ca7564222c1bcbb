// The web UI's one door to the hosted auth service. Screens import from here;
// only `sdk.tsx` talks to the service's SDK, and test builds swap it for the
// in-memory stand-in.
export { authAppearance } from "./appearance";
export {
  SignIn,
  useAuth,
  useAuthActions,
  useOrganization,
  useOrganizationList,
  useSessionList,
  useUser,
  UserProfile,
} from "./sdk";
export type * from "./types";
export { useStableGetToken } from "./useStableGetToken";
