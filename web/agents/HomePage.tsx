import { useAgents, useBalance } from "../api";
import { useOrganization, useUser } from "../auth";
import { useOnlineAgents } from "../chat";
import { usableAgents } from "./agentList";
import { HomeView } from "./HomeView";
import { errorText } from "../ui";

export function HomePage() {
  const agents = useAgents();
  const { onlineSet } = useOnlineAgents();
  const balance = useBalance();
  const { user } = useUser();
  const { organization } = useOrganization();
  const balanceUsd = (balance.data as { balanceUsd?: unknown } | undefined)?.balanceUsd;
  return (
    <HomeView
      agents={usableAgents(agents.data)}
      agentsLoading={agents.isPending}
      agentsError={agents.isError ? errorText(agents.error, "Failed to load agents") : null}
      online={onlineSet}
      balanceUsd={typeof balanceUsd === "number" ? balanceUsd : null}
      firstName={user?.firstName ?? null}
      orgName={organization?.name ?? null}
    />
  );
}
