import { useLocation } from "react-router";
import { usePageView } from "./pages";

/** Reports every change of path to analytics. */
export function RouteTracker(): null {
  const { pathname } = useLocation();
  usePageView(pathname);
  return null;
}
