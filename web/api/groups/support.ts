import type { ApiClient } from "../client";
import { path } from "./path";
import { send } from "./send";

export class SupportApi {
  constructor(readonly client: ApiClient) {}

  getConfig() {
    return send<unknown>(this.client, path`/support/config`);
  }

  updateConfig(config: Record<string, unknown>) {
    return send<unknown>(this.client, path`/support/config`, { method: "PUT", json: config });
  }

  listConversations() {
    return send<unknown>(this.client, path`/support/conversations`);
  }
}
