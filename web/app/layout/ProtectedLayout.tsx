import { FeaturesProviderBinding, ZelmApiProvider } from "../../api";
import { DesktopChatWarmup } from "../../chat";
import { OnboardingGate } from "../guards/OnboardingGate";
import { RequireAuth } from "../guards/RequireAuth";
import { SubscriptionGate } from "../pages";
import { AppLayout } from "./AppLayout";

/** The app frame behind its gates, in this order: sign-in, subscription, onboarding. */
export function ProtectedLayout() {
  return (
    <RequireAuth>
      <ZelmApiProvider>
        <FeaturesProviderBinding>
          <SubscriptionGate>
            <OnboardingGate>
              <DesktopChatWarmup>
                <AppLayout />
              </DesktopChatWarmup>
            </OnboardingGate>
          </SubscriptionGate>
        </FeaturesProviderBinding>
      </ZelmApiProvider>
    </RequireAuth>
  );
}
