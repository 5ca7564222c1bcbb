// Opens the agents page with 2,000 agents and the transaction history with
// 10,000 records in a real browser, types into their pages, scrolls them, and
// reports what that costs on the main thread. Run through run.mjs, which
// bundles this file into a page of Debian's Chromium and prints what
// `runBench` returns.

import { useState } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { MemoryRouter } from "react-router";

import type { Agent } from "../../api";
import type { CreditTransaction } from "../../api/groups/balance";
import { AgentsView } from "../../agents/AgentsView";
import { TransactionHistory } from "../../billing/TransactionHistory";
import { painted } from "../../e2e/benchTrace";

const AGENTS = 2_000;
const TRANSACTIONS = 10_000;
const KEYSTROKES = "Bulk 19";

export interface PageFigures {
  /** From the first render to the frame that shows it. */
  shown: number;
  /** Per keystroke, from the key to the frame that shows its result. */
  keystrokes: number[];
  /** From a scroll to the frame that shows the rows scrolled to. */
  scrolls: number[];
  /** Items of the list in the document after it opened. */
  rendered: number;
  /** Elements in the whole document after it opened. */
  elements: number;
}

export interface BenchResults {
  agents: PageFigures;
  transactions: PageFigures;
}


function manyAgents(): Agent[] {
  return Array.from({ length: AGENTS }, (_, i) => ({
    agentId: `agt_bulk${i}`,
    name: `Bulk ${String(i).padStart(4, "0")}`,
    status: i % 3 === 0 ? "running" : "stopped",
    hostingType: i % 4 === 0 ? "managed" : "self-hosted",
    defaultModel: "anthropic/claude-sonnet",
    connectionStatus: { lastSeen: new Date(Date.now() - i * 60_000).toISOString() },
  }) as Agent);
}

function manyTransactions(): CreditTransaction[] {
  return Array.from({ length: TRANSACTIONS }, (_, i) => ({
    transactionId: `txn_bulk${i}`,
    type: i % 10 === 0 ? "top_up" : "usage",
    status: "completed",
    amountUsd: i % 10 === 0 ? 20 : -(i % 500) / 100,
    balanceAfterUsd: 100 - (i % 700) / 10,
    agentId: null,
    createdAt: new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString(),
  }) as CreditTransaction);
}

/** The app's scrolling main area with a search field above the page, as the shell lays it out. */
function Shell({ children }: { children: (search: string) => React.ReactNode }) {
  const [search, setSearch] = useState("");
  return (
    <div className="flex h-screen w-full flex-col bg-bg-primary text-text-primary">
      <input aria-label="Bench search" value={search} onChange={(event) => setSearch(event.target.value)} />
      <main className="min-w-0 flex-1 overflow-y-auto">{children(search)}</main>
    </div>
  );
}

const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;

async function type(input: HTMLInputElement, text: string): Promise<number[]> {
  const times: number[] = [];
  const steps = [...Array.from(text, (_, i) => text.slice(0, i + 1)), ...Array.from(text, (_, i) => text.slice(0, text.length - i - 1))];
  for (const value of steps) {
    const started = performance.now();
    setValue.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
    times.push((await painted()) - started);
  }
  return times;
}

async function scrollThrough(main: HTMLElement): Promise<number[]> {
  const times: number[] = [];
  for (const share of [0.25, 0.5, 0.75, 1, 0]) {
    const started = performance.now();
    main.scrollTop = share * (main.scrollHeight - main.clientHeight);
    times.push((await painted()) - started);
  }
  return times;
}

async function measure(page: (search: string) => React.ReactNode, typeInto: string, itemSelector: string): Promise<PageFigures> {
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  const started = performance.now();
  flushSync(() => root.render(<Shell>{page}</Shell>));
  const shown = (await painted()) - started;
  const rendered = container.querySelectorAll(itemSelector).length;
  const elements = document.querySelectorAll("*").length;
  const keystrokes = await type(container.querySelector<HTMLInputElement>(typeInto)!, KEYSTROKES);
  const scrolls = await scrollThrough(container.querySelector("main")!);
  root.unmount();
  container.remove();
  return { shown, keystrokes, scrolls, rendered, elements };
}

export async function runBench(): Promise<BenchResults> {
  const agents = manyAgents();
  const transactions = manyTransactions();
  const agentsPage = () => (
    <MemoryRouter>
      <AgentsView
        agents={agents}
        loading={false}
        error={null}
        online={new Set(agents.filter((_, i) => i % 5 === 0).map((a) => a.agentId))}
        inclusion={new Map()}
        entitlement={null}
        freeSlots={0}
      />
    </MemoryRouter>
  );
  // The ledger re-renders with every keystroke of the field above it: the
  // worst a page around it can do.
  const ledger = (search: string) => (
    <div data-search={search} className="mx-auto max-w-6xl p-8">
      <TransactionHistory transactions={transactions} />
    </div>
  );
  return {
    agents: await measure(agentsPage, "input[aria-label='Search agents']", "[data-testid=agent-card]"),
    transactions: await measure(ledger, "input[aria-label='Bench search']", "table tbody tr[aria-rowindex]"),
  };
}

(globalThis as { runBench?: typeof runBench }).runBench = runBench;
