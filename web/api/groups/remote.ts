import type { ApiClient } from "../client";
import { path } from "./path";
import { send } from "./send";

export class RemoteApi {
  readonly prefix = "/remote";

  constructor(readonly client: ApiClient) {}

  listSessions() {
    return send<unknown>(this.client, path`/remote/sessions`);
  }

  openTerminal(agentId: string) {
    return send<unknown>(this.client, path`/remote/terminal`, { method: "POST", json: { agentId } });
  }

  claimSession(sessionId: string) {
    return send<unknown>(this.client, path`/remote/sessions/${sessionId}/claim`, { method: "POST" });
  }

  completeSession(sessionId: string) {
    return send<unknown>(this.client, path`/remote/sessions/${sessionId}/complete`, { method: "POST" });
  }
}
