import { ChevronUp, CircleUser, LogOut, Moon, Sun } from "lucide-react";
import { useCallback, useRef, useState } from "react";
import { Link, useNavigate } from "react-router";
import { useTheme } from "../../ui/theme";
import { cn } from "../../ui/cn";
import { AccountSwitcherList, useMultiSession } from "../accounts";
import { useAuthActions, useUser } from "../auth";
import { useDismiss } from "./useDismiss";

const MENU_ITEM = "flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-bg-tertiary";

/** The account button at the foot of the sidebar and the menu it opens above itself. */
export function AccountMenu() {
  const { user } = useUser();
  const { signOut } = useAuthActions();
  const { resolvedTheme, toggleTheme } = useTheme();
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const area = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useDismiss(area, open, close);
  const { sessions, switchAccount, removeAccount, addAccount } = useMultiSession({
    onAddAccount: () => navigate("/sign-in"),
  });

  // Every action closes the menu first.
  const then =
    <A extends unknown[]>(action: (...args: A) => unknown) =>
    (...args: A) => {
      setOpen(false);
      void action(...args);
    };

  const initial = (user?.firstName?.[0] ?? "?").toUpperCase();
  return (
    <div ref={area} className="relative border-t border-border p-2">
      {open && (
        <div
          role="menu"
          aria-label="Account menu"
          className="absolute bottom-full left-2 right-2 z-30 mb-1 rounded-lg border border-border bg-bg-secondary p-1 shadow-popover"
        >
          <AccountSwitcherList
            sessions={sessions}
            onSwitch={then(switchAccount)}
            onRemove={then(removeAccount)}
            onAdd={then(addAccount)}
          />
          <Link to="/account" role="menuitem" className={cn(MENU_ITEM, "text-text-secondary")} onClick={close}>
            <CircleUser size={14} />
            Account
          </Link>
          <button type="button" role="menuitem" className={cn(MENU_ITEM, "text-text-secondary")} onClick={then(toggleTheme)}>
            {resolvedTheme === "dark" ? <Sun size={14} /> : <Moon size={14} />}
            {resolvedTheme === "dark" ? "Light mode" : "Dark mode"}
          </button>
          <div className="my-1 h-px bg-border" role="separator" />
          <button type="button" role="menuitem" className={cn(MENU_ITEM, "text-red-500")} onClick={then(() => signOut())}>
            <LogOut size={14} />
            Sign out
          </button>
        </div>
      )}
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
        className="flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left hover:bg-bg-tertiary"
      >
        {user?.imageUrl ? (
          <img src={user.imageUrl} alt="" className="h-8 w-8 shrink-0 rounded-full object-cover" />
        ) : (
          <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-accent/20 text-sm font-medium text-accent">
            {initial}
          </span>
        )}
        <span className="min-w-0 flex-1 truncate text-sm font-medium text-text-primary">{user?.fullName || "Account"}</span>
        <ChevronUp size={14} className={cn("shrink-0 text-text-muted transition-transform", open && "rotate-180")} />
      </button>
    </div>
  );
}
