import type { CSSProperties } from "react";
import { Link, useNavigate } from "react-router";
import { Bot, Plus, Wallet, Wifi } from "lucide-react";
import { path, type Agent } from "../api";
import { Avatar, Button, EmptyState, PageHeader, Skeleton, SkeletonGrid, StatCard, ErrorMessage, RegionGuard } from "../ui";
import { AgentCard } from "./AgentCard";
import { formatBalance, greeting, homeAgents } from "./agentList";

export interface HomeViewProps {
  agents: readonly Agent[];
  agentsLoading: boolean;
  /** The agent list's failure, shown in place of the list. */
  agentsError: string | null;
  online: ReadonlySet<string>;
  balanceUsd: number | null;
  firstName: string | null;
  orgName: string | null;
  now?: Date;
}

export const entrance = (delayMs: number): CSSProperties => ({ animationDelay: `${delayMs}ms` });

const GRID = "grid-cols-1 md:grid-cols-2 lg:grid-cols-3";
const ONLINE_CHIP = "flex items-center gap-2 rounded-full border border-emerald-500/30 py-1 pr-3 pl-1 text-sm text-text-primary";

export function HomeView({ agents, agentsLoading, agentsError, online, balanceUsd, firstName, orgName, now = new Date() }: HomeViewProps) {
  const navigate = useNavigate();
  const { shown, more } = homeAgents(agents, online);
  const onlineAgents = agents.filter((a) => online.has(a.agentId));
  const balance = formatBalance(balanceUsd);
  const date = now.toLocaleDateString("en-US", { weekday: "long", month: "long", day: "numeric" });

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-6 p-6 md:p-8">
      <h1 className="sr-only">Home</h1>
      <section className="glass-card animate-fade-slide-up flex flex-col gap-4 p-6 sm:flex-row sm:items-center sm:justify-between">
        <div className="min-w-0">
          <p className="text-sm text-text-secondary">{date}</p>
          <h2 className="mt-1 text-[length:var(--text-h2)] font-semibold text-text-primary">
            {`${greeting(now.getHours())}, ${firstName || "there"}`}
          </h2>
          {orgName && (
            <span className="mt-2 inline-flex rounded-full bg-[var(--theme-glass-bg)] px-2.5 py-0.5 text-xs text-text-secondary">
              {orgName}
            </span>
          )}
        </div>
        <div className="flex items-center gap-3">
          <Link
            to="/billing"
            className="flex items-center gap-2 rounded-lg border border-border px-3 py-2 text-sm text-text-secondary hover:border-border-hover hover:text-text-primary"
          >
            <Wallet size={16} aria-hidden="true" />
            <span className="font-semibold text-text-primary">{balance}</span>
            <span>balance</span>
          </Link>
          <Button onClick={() => navigate("/agents/new")}>
            <Plus size={16} aria-hidden="true" />
            New agent
          </Button>
        </div>
      </section>

      {onlineAgents.length > 0 && (
        <section
          aria-label="Online agents"
          className="animate-fade-slide-up rounded-xl border border-emerald-500/30 bg-emerald-500/5 p-4"
          style={entrance(40)}
        >
          <h2 className="flex items-center gap-2 text-sm font-semibold text-emerald-500">
            <Wifi size={16} aria-hidden="true" />
            {`Online now · ${onlineAgents.length}`}
          </h2>
          <ul className="mt-3 flex flex-wrap gap-2">
            {onlineAgents.map((agent) => {
              const page = path`/agents/${agent.agentId}`;
              const chip = (
                <>
                  <Avatar name={agent.name} avatarUrl={agent.avatarUrl} size="sm" online />
                  {agent.name}
                </>
              );
              return (
                <li key={agent.agentId}>
                  {page.ok ? (
                    <Link to={page.path} className={`${ONLINE_CHIP} hover:bg-emerald-500/10`}>
                      {chip}
                    </Link>
                  ) : (
                    <span className={ONLINE_CHIP}>{chip}</span>
                  )}
                </li>
              );
            })}
          </ul>
        </section>
      )}

      <section aria-label="Summary" className="animate-fade-slide-up grid grid-cols-1 gap-4 sm:grid-cols-3" style={entrance(80)}>
        {agentsLoading ? (
          Array.from({ length: 3 }, (_, i) => <Skeleton key={i} height="h-[104px]" radius="rounded-xl" />)
        ) : (
          <>
            <StatCard label="Total agents" value={agentsError ? "—" : agents.length} icon={<Bot size={16} />} />
            <StatCard label="Online now" value={agentsError ? "—" : onlineAgents.length} icon={<Wifi size={16} />} />
            <StatCard label="Credit balance" value={balance} icon={<Wallet size={16} />} />
          </>
        )}
      </section>

      <section className="animate-fade-slide-up flex flex-col gap-4" style={entrance(120)}>
        <PageHeader
          title="Your agents"
          actions={
            more ? (
              <Link to="/agents" className="text-sm font-medium text-text-primary underline decoration-accent underline-offset-4">
                See all →
              </Link>
            ) : undefined
          }
        />
        {agentsLoading ? (
          <SkeletonGrid count={6} columns={GRID} withAvatar />
        ) : agentsError ? (
          <ErrorMessage variant="box">{agentsError}</ErrorMessage>
        ) : shown.length === 0 ? (
          <EmptyState
            icon={<Bot size={20} />}
            title="No agents yet"
            description="Create your first agent to start a conversation."
            action={<Button onClick={() => navigate("/agents/new")}>Create agent</Button>}
          />
        ) : (
          <ul className={`grid gap-4 ${GRID}`}>
            {shown.map((agent, i) => (
              <li key={agent.agentId} className="animate-fade-slide-up" style={entrance(140 + 40 * i)}>
                <RegionGuard label="This agent's card">
                  <AgentCard agent={agent} online={online.has(agent.agentId)} />
                </RegionGuard>
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
