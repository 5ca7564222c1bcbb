import type { ApiClient } from "../client";
import { path } from "./path";
import { optionalQuery } from "./query";
import { send } from "./send";

export class NotificationsApi {
  constructor(readonly client: ApiClient) {}

  getPreferences() {
    return send<unknown>(this.client, path`/notifications/preferences`);
  }

  updatePreferences(preferences: Record<string, unknown>) {
    return send<unknown>(this.client, path`/notifications/preferences`, { method: "PUT", json: preferences });
  }

  getHistory(options: { limit?: number; cursor?: string } = {}) {
    return send<unknown>(this.client, path`/notifications/history`, {
      query: optionalQuery({ limit: options.limit, cursor: options.cursor }),
    });
  }
}
