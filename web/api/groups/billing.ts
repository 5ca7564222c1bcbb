import type { ApiClient } from "../client";
import type { ManagedAgentEntitlement } from "../types";
import { path } from "./path";
import { send } from "./send";

export interface PaymentMethod {
  paymentMethodId: string;
  brand?: string;
  last4?: string;
  isDefault?: boolean;
  [key: string]: unknown;
}

export class BillingApi {
  constructor(readonly client: ApiClient) {}

  getPlans() {
    return send<{ managedPlans: unknown[] }>(this.client, path`/billing/plans`);
  }

  getSubscriptions() {
    return send<unknown>(this.client, path`/billing/subscriptions`);
  }

  cancelSubscription(kind: string, subscriptionId: string) {
    return send<unknown>(this.client, path`/billing/subscriptions/${kind}/${subscriptionId}`, { method: "DELETE" });
  }

  getPaymentMethods() {
    return send<{ paymentMethods: PaymentMethod[] }>(this.client, path`/billing/payment-methods`);
  }

  deletePaymentMethod(paymentMethodId: string) {
    return send<unknown>(this.client, path`/billing/payment-methods/${paymentMethodId}`, { method: "DELETE" });
  }

  setDefaultPaymentMethod(paymentMethodId: string) {
    return send<unknown>(this.client, path`/billing/payment-methods/${paymentMethodId}/default`, { method: "PUT" });
  }

  createPortalSession(returnUrl: string) {
    return send<unknown>(this.client, path`/billing/portal`, { method: "POST", json: { returnUrl } });
  }

  createSetupIntent() {
    return send<unknown>(this.client, path`/billing/setup-intent`, { method: "POST" });
  }

  getTenantDiscount() {
    return send<unknown>(this.client, path`/billing/tenant-discount`);
  }

  getManagedAgentEntitlement() {
    return send<ManagedAgentEntitlement>(this.client, path`/billing/managed-agents/entitlement`);
  }

  previewManagedAgent(size: string) {
    return send<unknown>(this.client, path`/billing/managed-agents/preview`, { method: "POST", json: { size } });
  }
}
