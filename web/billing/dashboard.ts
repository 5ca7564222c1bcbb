import { getDashboardUrl } from "../app/config";
import { openExternalUrl } from "../native";

/** The dashboard's billing page, where payment methods and plans are managed, in the system browser. */
export function openDashboardBilling(): Promise<void> {
  return openExternalUrl(`${getDashboardUrl()}/billing`);
}
