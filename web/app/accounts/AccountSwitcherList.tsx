import { Check, Plus, X } from "lucide-react";
import { useState } from "react";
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

const ROW = "flex min-w-0 flex-1 items-center gap-2 rounded-lg px-2 py-1.5 text-left focus:bg-bg-tertiary focus:outline-none";

/**
 * The signed-in accounts of the account menu: switch, remove (after a
 * confirmation) and add. Its rows are items of the surrounding menu, one
 * interactive element each.
 */
export function AccountSwitcherList({ sessions, onSwitch, onRemove, onAdd }: AccountSwitcherListProps) {
  const [confirming, setConfirming] = useState<string | null>(null);
  // The row whose removal was cancelled takes the focus back, so the keyboard stays in the menu.
  const [refocus, setRefocus] = useState<string | null>(null);
  if (sessions.length === 0) return null;

  return (
    <div role="group" aria-label="Accounts" className="flex flex-col gap-0.5 py-1">
      {sessions.map((account) => {
        const name = accountDisplayName(account);
        if (confirming === account.sessionId) {
          return (
            <div key={account.sessionId} role="group" aria-label={`Remove ${name}?`} className="flex flex-col gap-2 rounded-lg bg-bg-tertiary px-2 py-2">
              <span role="none" className="truncate text-sm text-text-primary">{`Remove ${name}?`}</span>
              <span role="none" className="flex gap-2">
                <button
                  type="button"
                  role="menuitem"
                  tabIndex={-1}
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
                  role="menuitem"
                  tabIndex={-1}
                  autoFocus
                  className="rounded-md px-2 py-1 text-xs text-text-secondary hover:bg-bg-secondary"
                  onClick={() => {
                    setConfirming(null);
                    setRefocus(account.sessionId);
                  }}
                >
                  Cancel
                </button>
              </span>
            </div>
          );
        }
        if (account.isActive) {
          return (
            <div
              key={account.sessionId}
              role="menuitemradio"
              aria-checked="true"
              aria-disabled="true"
              className="flex items-center gap-2 rounded-lg px-2 py-1.5"
            >
              <AccountImage account={account} />
              <AccountLabel account={account} />
              <Check size={14} className="shrink-0 text-accent" aria-label="Active account" />
            </div>
          );
        }
        return (
          <div key={account.sessionId} role="none" className="group flex items-center gap-1 rounded-lg hover:bg-bg-tertiary">
            <button
              type="button"
              role="menuitemradio"
              aria-checked="false"
              tabIndex={-1}
              autoFocus={refocus === account.sessionId}
              className={ROW}
              onClick={() => onSwitch(account.sessionId)}
            >
              <AccountImage account={account} />
              <AccountLabel account={account} />
            </button>
            <button
              type="button"
              role="menuitem"
              tabIndex={-1}
              aria-label={`Remove ${name}`}
              className="mr-1 shrink-0 rounded p-0.5 text-text-muted opacity-0 hover:text-text-primary focus:opacity-100 group-hover:opacity-100"
              onClick={() => setConfirming(account.sessionId)}
            >
              <X size={14} aria-hidden />
            </button>
          </div>
        );
      })}
      <button
        type="button"
        role="menuitem"
        tabIndex={-1}
        className="flex items-center gap-2 rounded-lg px-2 py-1.5 text-sm text-text-secondary hover:bg-bg-tertiary hover:text-text-primary focus:bg-bg-tertiary focus:outline-none"
        onClick={onAdd}
      >
        <Plus size={14} aria-hidden />
        Add another account
      </button>
      <div className="my-1 h-px bg-border" role="separator" />
    </div>
  );
}
