import { AgentSecretsTab } from "../../agents";

const ignoreSaving = () => undefined;

export function SecretsSection({ agentId }: { agentId: string }) {
  return (
    <section className="flex flex-col gap-3" aria-labelledby="secrets-heading">
      <h2 id="secrets-heading" className="text-lg font-semibold">
        Secrets
      </h2>
      <AgentSecretsTab agentId={agentId} onSavingChange={ignoreSaving} />
    </section>
  );
}
