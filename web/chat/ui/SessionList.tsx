import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Users } from "lucide-react";

import { cn, errorText, Skeleton, useWindowedList } from "../../ui";
import type { WaitingConversation } from "../delivery";
import type { AgentConnection } from "../popoutSync";
import { chatTransportRegistry } from "../registry";
import type { ConversationDescriptor } from "../store";
import type { ChatTransport } from "../transport";
import type { ChatSessionSummary } from "../types";
import { formatRelativeTime } from "./format";
import { sessionRowsWithWaiting, type SessionRow } from "./sessionRows";

/** The channel of this program's sessions on the chat service. */
export const SESSION_CHANNEL = "zelm";

export interface SessionListProps {
  descriptor: ConversationDescriptor;
  agentConnection?: AgentConnection;
  onSelected?: (sessionId: string) => void;
  onNewSession?: () => void;
}

export function SessionList(props: SessionListProps) {
  return props.descriptor.kind === "agent" ? <AgentSessionList {...props} /> : <SupportSessionList />;
}

export function SupportSessionList() {
  return <SessionRows rows={[]} loading={false} error={null} emptyText="No past support conversations yet." />;
}

interface SessionRowsProps {
  rows: SessionRow[];
  loading: boolean;
  error: string | null;
  emptyText: string;
  activeId?: string | null;
  pendingId?: string | null;
  /** The session whose opening failed last: its row says so and offers to try again. */
  failedId?: string | null;
  onSelect?: (id: string) => void;
}

const waitingText = (count: number) => (count === 1 ? "1 message waiting" : `${count} messages waiting`);

export function SessionRows({ rows, loading, error, emptyText, activeId, pendingId, failedId, onSelect }: SessionRowsProps) {
  // Only the rows near the view are in the document: a list of thousands of sessions costs what a screen of them does.
  // The current session is brought into view, so a list opened again shows where the user is.
  const activeIndex = useMemo(() => (activeId ? rows.findIndex((row) => row.id === activeId) : -1), [rows, activeId]);
  const shown = useWindowedList<HTMLUListElement>(rows.length, { initial: 40, reveal: activeIndex });
  if (loading && rows.length === 0) {
    return (
      <div role="status" aria-live="polite" aria-label="Loading sessions" className="flex flex-col gap-3 p-3">
        {[0, 1, 2, 3, 4].map((i) => (
          <div key={i} className="flex flex-col gap-1.5">
            <div className="flex items-center justify-between gap-2">
              <Skeleton height="h-3" width={i % 2 === 0 ? "w-2/3" : "w-1/2"} />
              <Skeleton height="h-3" width="w-10" />
            </div>
            <Skeleton height="h-3" width={i % 3 === 0 ? "w-4/5" : "w-3/5"} />
          </div>
        ))}
        <span className="sr-only">Loading sessions…</span>
      </div>
    );
  }
  if (error && rows.length === 0) return <p className="p-3 text-xs text-text-muted">Couldn&apos;t load past sessions.</p>;
  if (rows.length === 0) return <p className="p-3 text-xs text-text-muted">{emptyText}</p>;
  return (
    <ul
      ref={shown.ref}
      className="flex flex-col gap-1 p-2"
      aria-label="Past sessions"
      style={{ paddingTop: `calc(0.5rem + ${shown.before}px)`, paddingBottom: `calc(0.5rem + ${shown.after}px)`, overflowAnchor: "none" }}
    >
      {rows.slice(shown.start, shown.end).map((row, offset) => {
        const active = row.id === activeId;
        const pending = row.id === pendingId;
        const index = shown.start + offset;
        return (
          <li key={row.id} data-list-index={index} aria-posinset={index + 1} aria-setsize={rows.length}>
            <button
              type="button"
              disabled={active || pending}
              aria-current={active ? "true" : undefined}
              onClick={() => onSelect?.(row.id)}
              className={cn(
                "flex w-full flex-col gap-0.5 rounded-lg border px-2.5 py-2 text-left",
                active
                  ? "cursor-default border-accent/50 bg-[var(--theme-accent-soft)]"
                  : "border-transparent hover:bg-surface-2",
                pending && "opacity-60",
              )}
            >
              <span className="flex w-full items-center gap-1.5">
                {row.type === "group" && <Users size={12} aria-label="Group" className="shrink-0 text-text-muted" />}
                <span className="min-w-0 flex-1 truncate text-xs font-medium text-text-primary">{row.title}</span>
                {row.timestamp !== undefined && (
                  <span className="shrink-0 text-[10px] text-text-muted">{formatRelativeTime(row.timestamp)}</span>
                )}
              </span>
              {row.preview && <span className="truncate text-[11px] text-text-muted">{row.preview}</span>}
              {row.waiting !== undefined && <span className="text-[11px] font-medium text-accent">{waitingText(row.waiting)}</span>}
            </button>
            {row.id === failedId && !pending && (
              <p role="alert" className="flex items-center gap-2 px-2.5 pt-1 text-[11px] text-danger">
                Couldn&apos;t open this session.
                <button type="button" onClick={() => onSelect?.(row.id)} className="font-medium text-accent hover:underline">
                  Try again
                </button>
              </p>
            )}
          </li>
        );
      })}
    </ul>
  );
}

interface ListState {
  sessions: ChatSessionSummary[];
  loading: boolean;
  error: string | null;
}

const LOADING: ListState = { sessions: [], loading: true, error: null };
const NO_WAITING: readonly WaitingConversation[] = [];

export function AgentSessionList({ descriptor, agentConnection, onSelected }: SessionListProps) {
  const [state, setState] = useState<ListState>(LOADING);
  // A conversation left with waiting messages shows as the user leaves it, before the list is read again.
  const [waiting, setWaiting] = useState(NO_WAITING);
  const [activeId, setActiveId] = useState<string | null>(null);
  const [pendingId, setPendingId] = useState<string | null>(null);
  const [failedId, setFailedId] = useState<string | null>(null);
  const transportRef = useRef<ChatTransport | null>(null);
  const { agentId, agentName } = descriptor;

  useEffect(() => {
    if (!agentConnection || !agentId) {
      transportRef.current = null;
      setState({ sessions: [], loading: false, error: null });
      setWaiting(NO_WAITING);
      return;
    }
    const transport = chatTransportRegistry.getOrCreate({ ...agentConnection, agentId, agentName });
    transportRef.current = transport;
    setActiveId(transport.getSnapshot().sessionId);
    setState(LOADING);
    let lastWaiting = transport.waitingConversations;
    setWaiting(lastWaiting);

    let request = 0;
    let cancelled = false;
    const load = () => {
      const mine = ++request;
      transport.listSessions(agentId, SESSION_CHANNEL).then(
        (sessions) => {
          if (cancelled || mine !== request) return;
          setState({ sessions, loading: false, error: null });
        },
        (error: unknown) => {
          if (cancelled || mine !== request) return;
          // Before the session is authenticated the answer is waited out: authentication reloads.
          if (transport.getSnapshot().status !== "authenticated") return;
          const message = errorText(error, "Couldn't load past sessions");
          setState((current) => ({ ...current, loading: false, error: message }));
        },
      );
    };

    load();
    let lastStatus = transport.getSnapshot().status;
    const unsubscribe = transport.subscribe((snapshot) => {
      setActiveId(snapshot.sessionId);
      const nowWaiting = transport.waitingConversations;
      const left = nowWaiting !== lastWaiting;
      lastWaiting = nowWaiting;
      if (left) setWaiting(nowWaiting);
      if ((snapshot.status === "authenticated" && lastStatus !== "authenticated") || (left && snapshot.status === "authenticated")) load();
      lastStatus = snapshot.status;
    });
    return () => {
      cancelled = true;
      request += 1;
      unsubscribe();
    };
  }, [agentConnection, agentId, agentName]);

  const select = useCallback(
    async (sessionId: string) => {
      const transport = transportRef.current;
      if (!transport) return;
      if (sessionId === transport.getSnapshot().sessionId) {
        onSelected?.(sessionId);
        return;
      }
      setPendingId(sessionId);
      setFailedId(null);
      try {
        await transport.loadSession(sessionId);
        // The user may have chosen another conversation meanwhile, which stays.
        if (transport.getSnapshot().sessionId === sessionId) onSelected?.(sessionId);
      } catch {
        // The conversation on screen stays as it was; the row says the session could not be opened.
        setFailedId(sessionId);
      } finally {
        setPendingId((current) => (current === sessionId ? null : current));
      }
    },
    [onSelected],
  );

  const rows = useMemo(() => sessionRowsWithWaiting(state.sessions, waiting), [state.sessions, waiting]);
  return (
    <SessionRows
      rows={rows}
      loading={state.loading}
      error={state.error}
      emptyText="No past sessions yet."
      activeId={activeId}
      pendingId={pendingId}
      failedId={failedId}
      onSelect={(id) => void select(id)}
    />
  );
}
