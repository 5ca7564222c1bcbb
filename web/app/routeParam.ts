import { matchPath } from "react-router";

/**
 * A parameter of the address `pathname` under the route `pattern`, decoded
 * once. The router's own parameters are decoded twice over: it decodes each
 * segment and then turns every "%2F" in the result into "/", so the id
 * "a%2Fb" (whose segment is "a%252Fb") would reach its page as the id "a/b".
 * Here the segment is cut from the address as the browser holds it and
 * decoded once; a segment that does not decode is taken as it stands, as the
 * router takes it.
 */
export function routeParam(pattern: string, pathname: string, name: string): string | undefined {
  const segment = matchPath(pattern, pathname)?.params[name];
  if (segment === undefined) return undefined;
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}
