import { FeaturesProviderBinding, ZelmApiProvider } from "../../api";
import { RequireAuth } from "../guards/RequireAuth";
import { OnboardingPage } from "./OnboardingPage";

/** Onboarding sits outside the app frame and behind no subscription gate. */
export function OnboardingRoute() {
  return (
    <RequireAuth>
      <ZelmApiProvider>
        <FeaturesProviderBinding>
          <OnboardingPage />
        </FeaturesProviderBinding>
      </ZelmApiProvider>
    </RequireAuth>
  );
}
