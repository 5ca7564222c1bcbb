import type { ApiClient } from "../client";
import { path } from "./path";
import { send } from "./send";

export interface Redemption {
  creditAmountUsd: number;
  type: string;
  status: string;
  [key: string]: unknown;
}

export class PromotionsApi {
  readonly prefix = "/promotions";

  constructor(readonly client: ApiClient) {}

  getReferralCode() {
    return send<unknown>(this.client, path`/promotions/referral/code`);
  }

  redeemCode(code: string) {
    return send<Redemption>(this.client, path`/promotions/redeem`, { method: "POST", json: { code } });
  }

  getReferralStatus() {
    return send<{ hasRedeemed: boolean }>(this.client, path`/promotions/referral/status`);
  }

  getReferralHistory() {
    return send<unknown>(this.client, path`/promotions/referral/history`);
  }

  notifyCardAdded() {
    return send<unknown>(this.client, path`/promotions/referral/notify-card`, { method: "POST" });
  }
}
