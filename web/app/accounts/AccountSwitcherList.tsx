import { Check, Plus, X } from "lucide-react";
import { useState, type KeyboardEvent } from "react";
import { accountDisplayName, accountInitial, type AccountSession } from "./accountSessions";

export interface AccountSwitcherListProps {
  sessions: AccountSession[];
  onSwitch: (sessionId: string) => void;
  onRemove: (sessionId: string) => void;
  onAdd: () => void;
}

function AccountImage({ account }: { account: AccountSession }) {
  if (account.imageUrl) return <img src={account.imageUrl} alt="" className="h-6 w-6 shrink-0 rounded-full object-cover" />;
  return (
    <span className="flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-accent/20 text-xs font-medium text-accent">
      {accountInitial(account)}
    </span>
  );
}

function AccountLabel({ account }: { account: AccountSession }) {
  return (
    <span className="flex min-w-0 flex-1 flex-col">
      <span className="truncate text-sm text-text-secondary">{accountDisplayName(account)}</span>
      {account.fullName && account.email && <span className="truncate text-[12px] text-text-muted">{account.email}</span>}
    </span>
  );
}

/** The signed-in accounts of the account menu: switch, remove (after a confirmation) and add. */
export function AccountSwitcherList({ sessions, onSwitch, onRemove, onAdd }: AccountSwitcherListProps) {
  const [confirming, setConfirming] = useState<string | null>(null);
  if (sessions.length === 0) return null;

  return (
    <div className="flex flex-col gap-0.5 py-1">
      {sessions.map((account) => {
        const name = accountDisplayName(account);
        if (confirming === account.sessionId) {
          return (
            <div key={account.sessionId} className="flex flex-col gap-2 rounded-lg bg-bg-tertiary px-2 py-2">
              <span className="truncate text-sm text-text-primary">{`Remove ${name}?`}</span>
              <span className="flex gap-2">
                <button
                  type="button"
                  className="rounded-md bg-red-600 px-2 py-1 text-xs font-medium text-white hover:bg-red-500"
                  onClick={() => {
                    setConfirming(null);
                    onRemove(account.sessionId);
                  }}
                >
                  Confirm
                </button>
                <button
                  type="button"
                  className="rounded-md px-2 py-1 text-xs text-text-secondary hover:bg-bg-secondary"
                  onClick={() => setConfirming(null)}
                >
                  Cancel
                </button>
              </span>
            </div>
          );
        }
        if (account.isActive) {
          return (
            <div key={account.sessionId} className="flex items-center gap-2 rounded-lg px-2 py-1.5" aria-current="true">
              <AccountImage account={account} />
              <AccountLabel account={account} />
              <Check size={14} className="shrink-0 text-accent" aria-label="Active account" />
            </div>
          );
        }
        const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
          if (event.target !== event.currentTarget) return;
          if (event.key === "Enter" || event.key === " ") {
            event.preventDefault();
            onSwitch(account.sessionId);
          }
        };
        return (
          <div
            key={account.sessionId}
            role="button"
            tabIndex={0}
            className="group flex cursor-pointer items-center gap-2 rounded-lg px-2 py-1.5 hover:bg-bg-tertiary"
            onClick={() => onSwitch(account.sessionId)}
            onKeyDown={onKeyDown}
          >
            <AccountImage account={account} />
            <AccountLabel account={account} />
            <button
              type="button"
              aria-label={`Remove ${name}`}
              className="shrink-0 rounded p-0.5 text-text-muted opacity-0 hover:text-text-primary focus:opacity-100 group-hover:opacity-100"
              onClick={(event) => {
                event.stopPropagation();
                setConfirming(account.sessionId);
              }}
            >
              <X size={14} />
            </button>
          </div>
        );
      })}
      <button
        type="button"
        className="flex items-center gap-2 rounded-lg px-2 py-1.5 text-sm text-text-secondary hover:bg-bg-tertiary hover:text-text-primary"
        onClick={onAdd}
      >
        <Plus size={14} />
        Add another account
      </button>
      <div className="my-1 h-px bg-border" role="separator" />
    </div>
  );
}
