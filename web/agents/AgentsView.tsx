import { memo, useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { Bot, Plus, Search } from "lucide-react";
import type { Agent, ManagedAgentEntitlement } from "../api";
import { Button, EmptyState, ErrorMessage, Input, PageHeader, RegionGuard, SkeletonGrid, StatCard, useWindowedList } from "../ui";
import { AgentCard, type AgentCardProps } from "./AgentCard";
import { pluralFreeAgents, searchAgents } from "./agentList";
import { managedSize, type Inclusion } from "./entitlement";
import { entrance } from "./HomeView";

export interface AgentsViewProps {
  agents: readonly Agent[];
  loading: boolean;
  error: string | null;
  online: ReadonlySet<string>;
  inclusion: ReadonlyMap<string, Inclusion>;
  entitlement: ManagedAgentEntitlement | null;
  freeSlots: number;
}

// Cards of the first screen come in one after another; the stagger is capped
// so a long list is never waiting on it, and cards that mount later (scrolled
// to, or found by search) are simply there.
const ENTRANCE_STEP_MS = 40;
const ENTRANCE_MAX_DELAY_MS = 280;
const ENTRANCE_DURATION_MS = 220;

// A keystroke in search re-renders the page; cards whose record and state did
// not change keep what they rendered.
const GuardedCard = memo(function GuardedCard(props: AgentCardProps) {
  return (
    <RegionGuard label="This agent's card">
      <AgentCard {...props} />
    </RegionGuard>
  );
});

export function AgentsView({ agents, loading, error, online, inclusion, entitlement, freeSlots }: AgentsViewProps) {
  const navigate = useNavigate();
  const [search, setSearch] = useState("");
  const list = searchAgents(agents, search, online);
  const onlineCount = agents.filter((a) => online.has(a.agentId)).length;
  const stat = (value: number) => (loading || error ? "—" : value);
  const showList = !loading && !error && list.length > 0;
  const cards = useWindowedList<HTMLUListElement>(list.length, { initial: 12 });
  const [entered, setEntered] = useState(false);
  useEffect(() => {
    if (!showList || entered) return;
    const timer = setTimeout(() => setEntered(true), ENTRANCE_MAX_DELAY_MS + ENTRANCE_DURATION_MS);
    return () => clearTimeout(timer);
  }, [showList, entered]);
  const createButton = <Button onClick={() => navigate("/agents/new")}>Create agent</Button>;

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-6 p-6 md:p-8">
      <PageHeader
        as="h1"
        title="Agents"
        actions={
          <Button onClick={() => navigate("/agents/new")}>
            <Plus size={16} aria-hidden="true" />
            New agent
          </Button>
        }
      />
      <section aria-label="Summary" className="grid grid-cols-1 gap-4 sm:grid-cols-3">
        <StatCard label="Total" value={stat(agents.length)} />
        <StatCard label="Online" value={stat(onlineCount)} />
        <StatCard label="Offline" value={stat(agents.length - onlineCount)} />
      </section>
      <div className="relative max-w-md">
        <Search size={16} aria-hidden="true" className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-text-secondary" />
        <Input
          aria-label="Search agents"
          type="search"
          placeholder="Search agents..."
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          className="pl-9"
        />
      </div>
      {loading ? (
        <SkeletonGrid count={6} columns="grid-cols-1 lg:grid-cols-2" withAvatar />
      ) : error ? (
        <ErrorMessage variant="box">{error}</ErrorMessage>
      ) : agents.length === 0 ? (
        <EmptyState
          icon={<Bot size={20} />}
          title="No agents yet"
          description={
            <>
              Create your first agent to get started.
              {freeSlots > 0 && (
                <span className="mt-2 block font-medium text-text-primary">
                  {`Your plan includes ${pluralFreeAgents(freeSlots)} — create one at no extra cost.`}
                </span>
              )}
            </>
          }
          action={createButton}
        />
      ) : list.length === 0 ? (
        <p role="status" className="py-8 text-center text-sm text-text-secondary">
          {`No agents matching "${search}"`}
        </p>
      ) : (
        <ul
          ref={cards.ref}
          className="grid grid-cols-1 gap-4 lg:grid-cols-2"
          style={{ paddingTop: cards.before, paddingBottom: cards.after, overflowAnchor: "none" }}
        >
          {list.slice(cards.start, cards.end).map((agent, offset) => {
            const i = cards.start + offset;
            const size = managedSize(agent);
            return (
              <li
                key={agent.agentId}
                data-list-index={i}
                aria-posinset={i + 1}
                aria-setsize={list.length}
                className={entered ? undefined : "animate-fade-slide-up"}
                style={entered ? undefined : entrance(Math.min(ENTRANCE_STEP_MS * i, ENTRANCE_MAX_DELAY_MS))}
              >
                <GuardedCard
                  agent={agent}
                  online={online.has(agent.agentId)}
                  inclusion={inclusion.get(agent.agentId)}
                  overageUsd={entitlement && size ? entitlement.overageUsd?.[size] : undefined}
                />
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
