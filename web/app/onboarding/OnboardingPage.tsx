import { Sparkles } from "lucide-react";
import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { answers, authKeys, invalidateKeys, useApiQuery, useAuthApi } from "../../api";
import { CreateAgentWizard } from "../../agents";
import { useUser } from "../../auth";
import { Button, cn, errorText, LoadingState } from "../../ui";
import { DoneStep, type FinishState } from "./DoneStep";
import { OnboardingProgress } from "./OnboardingProgress";
import { completionPayload, landingPath, STEP, type AppliedCode } from "./onboardingModel";
import { ReferralStep } from "./ReferralStep";

function WelcomeStep({ onNext }: { onNext: () => void }) {
  const { user } = useUser();
  const name = user?.firstName ? `, ${user.firstName}` : "";
  return (
    <div className="flex flex-col gap-4">
      <div className="flex h-12 w-12 items-center justify-center rounded-xl bg-accent/15 text-accent">
        <Sparkles size={24} aria-hidden="true" />
      </div>
      <h1 className="text-xl font-semibold text-text-primary">Welcome to Zelm{name}</h1>
      <p className="text-sm text-text-secondary">
        The developer platform for building and managing AI agents. Let's get you set up in a few quick steps.
      </p>
      <Button className="self-start" onClick={onNext}>
        Get Started
      </Button>
    </div>
  );
}

function FirstAgentStep({ onSkip, onMade, onCreated }: { onSkip: () => void; onMade: (agentId: string) => void; onCreated: (agentId: string) => void }) {
  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center justify-between gap-3">
        <h1 className="text-xl font-semibold text-text-primary">Create your first agent</h1>
        <Button variant="ghost" size="sm" onClick={onSkip}>
          Skip
        </Button>
      </div>
      <p className="text-sm text-text-secondary">Set up your agent step by step, or skip and create one later.</p>
      <CreateAgentWizard embedded onAgentMade={onMade} onCreated={onCreated} />
    </div>
  );
}

export function OnboardingPage() {
  const auth = useAuthApi();
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const status = useApiQuery({ queryKey: authKeys.onboardingStatus(), queryFn: () => auth.getOnboardingStatus(), answer: answers.onboardingStatus });
  const [step, setStep] = useState<number>(STEP.welcome);
  const [applied, setApplied] = useState<AppliedCode | null>(null);
  const [agentId, setAgentId] = useState<string | null>(null);
  const [finish, setFinish] = useState<FinishState>({ finishing: false, error: null });

  // A completed or unknown onboarding is never shown, until the user
  // finishes: from then on he lands where he chose, though the status
  // refetched after the completion says completed, perhaps before that
  // landing has rendered.
  const [finished, setFinished] = useState(false);
  const leave = !finished && (status.isError || status.data?.completed === true);
  useEffect(() => {
    if (leave) navigate("/", { replace: true });
  }, [leave, navigate]);

  if (status.isPending || leave) {
    return (
      <main className="flex min-h-screen items-center justify-center">
        <h1 className="sr-only">Onboarding</h1>
        <LoadingState label="" />
      </main>
    );
  }

  const land = () => {
    setFinished(true);
    navigate(landingPath(agentId), { replace: true });
  };

  const complete = async () => {
    setFinished(true);
    setFinish({ finishing: true, error: null });
    try {
      const result = await auth.completeOnboarding(completionPayload(applied, agentId));
      if (result.ok) {
        // A later visit to the page in this session must see the finished onboarding.
        invalidateKeys(queryClient, [authKeys.onboardingStatus()]);
        land();
      } else setFinish({ finishing: false, error: result.error });
    } catch (e) {
      setFinish({ finishing: false, error: errorText(e, "Setup could not be finished.") });
    }
  };

  // After a failed attempt the main button goes on without the record; the
  // platform then offers onboarding again on the next launch.
  const onFinish = () => (finish.error ? land() : void complete());

  let body;
  if (step === STEP.welcome) body = <WelcomeStep onNext={() => setStep(STEP.referral)} />;
  else if (step === STEP.referral)
    body = <ReferralStep applied={applied} onApplied={setApplied} onNext={() => setStep(STEP.agent)} />;
  else if (step === STEP.agent)
    body = (
      <FirstAgentStep
        onSkip={() => setStep(STEP.done)}
        // Skip after the agent was made ends as "Go to Agent" does.
        onMade={setAgentId}
        onCreated={(id) => {
          setAgentId(id);
          setStep(STEP.done);
        }}
      />
    );
  else body = <DoneStep applied={applied} agentId={agentId} finish={finish} onFinish={onFinish} onRetry={() => void complete()} />;

  return (
    <main className="flex min-h-screen items-center justify-center px-6 py-10">
      <div className={cn("flex w-full flex-col gap-8", step === STEP.agent ? "max-w-xl" : "max-w-lg")}>
        <OnboardingProgress step={step} />
        <div className="rounded-2xl border border-border bg-bg-secondary p-8 shadow-elevated">{body}</div>
      </div>
    </main>
  );
}
