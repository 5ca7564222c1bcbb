// What the route tests share: a stand-in started for the file and reset before
// each test, tokens naming a user and organisation, and a call that answers the
// envelope's data.
import { after, before, beforeEach } from "node:test";
import { startFakePlatform } from "../index.js";

export const jwt = (claims) =>
  `${Buffer.from('{"alg":"none"}').toString("base64url")}.${Buffer.from(JSON.stringify(claims)).toString("base64url")}.`;

export function useStandIn() {
  const session = {
    platform: null,
    async api(method, path, bearer, body) {
      const res = await fetch(session.platform.url + path, {
        method,
        headers: { Authorization: `Bearer ${bearer}`, "Content-Type": "application/json" },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      return (await res.json()).data;
    },
  };
  before(async () => (session.platform = await startFakePlatform()));
  after(() => session.platform.close());
  beforeEach(() => fetch(`${session.platform.url}/__control/reset`, { method: "POST" }));
  return session;
}
