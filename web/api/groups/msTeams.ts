import type { ApiClient } from "../client";
import { path } from "./path";
import { send } from "./send";

type Body = Record<string, unknown>;

export class MsTeamsApi {
  readonly prefix = "/microsoft";

  constructor(readonly client: ApiClient) {}

  createBot(input: Body) {
    return send<unknown>(this.client, path`/microsoft/apps/create`, { method: "POST", json: input });
  }

  listTeamsChannels(agentId: string) {
    return send<unknown>(this.client, path`/microsoft/agents/${agentId}/channels`);
  }

  sendTeamsMessage(agentId: string, message: Body) {
    return send<unknown>(this.client, path`/microsoft/agents/${agentId}/send`, { method: "POST", json: message });
  }

  disconnectMicrosoft(agentId: string) {
    return send<unknown>(this.client, path`/microsoft/agents/${agentId}/account`, { method: "DELETE" });
  }
}
