import { useContext, useEffect } from "react";
import { UNSAFE_DataRouterContext, UNSAFE_NavigationContext, useLocation, useNavigate, type Location } from "react-router";

type Address = Pick<Location, "pathname" | "search">;

/**
 * Replaces the address it is rendered for with `to`, unless the page has
 * moved on meanwhile. The router follows a new address in a transition, and
 * a render that goes first (a gate opening) still shows the address before:
 * a redirect decided there would replace the newer entry, the page a tray
 * click or a link has just pushed. That address's own render decides instead.
 */
export function Redirect({ to, state }: { to: string; state?: unknown }): null {
  const navigate = useNavigate();
  // The router's own state (a data router's) or history, unlike what it
  // renders, is at the newest address at once.
  const dataRouter = useContext(UNSAFE_DataRouterContext)?.router;
  const { navigator } = useContext(UNSAFE_NavigationContext);
  const { pathname, search } = useLocation();
  useEffect(() => {
    const newest: Address | undefined = dataRouter
      ? (dataRouter.state.navigation.location ?? dataRouter.state.location)
      : (navigator as { location?: Address }).location;
    if (newest && (newest.pathname !== pathname || newest.search !== search)) return;
    navigate(to, { replace: true, state });
  }, [dataRouter, navigator, navigate, pathname, search, to, state]);
  return null;
}
