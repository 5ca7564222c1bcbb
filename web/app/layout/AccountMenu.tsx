import { ChevronUp, CircleUser, LogOut, Moon, Sun } from "lucide-react";
import { useState } from "react";
import { Link, useNavigate } from "react-router";
import { useTheme } from "../../ui/theme";
import { cn } from "../../ui/cn";
import { useMenu } from "../../ui/useMenu";
import { AccountSwitcherList, useMultiSession } from "../accounts";
import { useAuthActions, useUser } from "../../auth";
import { MENU_ITEM } from "./menuItem";
import { errorText, ErrorMessage, unsavedEdits } from "../../ui";

/** The account button at the foot of the sidebar and the menu it opens above itself. */
export function AccountMenu() {
  const { user } = useUser();
  const { signOut } = useAuthActions();
  const { resolvedTheme, toggleTheme } = useTheme();
  const navigate = useNavigate();
  const menu = useMenu<HTMLButtonElement, HTMLDivElement>();
  const [failure, setFailure] = useState<string | null>(null);
  const { sessions, activeSessionId, switchAccount, removeAccount, addAccount } = useMultiSession({
    onAddAccount: () => navigate("/sign-in"),
  });
  // Another account's pages replace this one's, with any edit open on them.
  const leaving = async (action: () => Promise<void>) => {
    if (await unsavedEdits.confirmLeave()) await action();
  };
  const switchTo = (id: string) => (id === activeSessionId ? undefined : leaving(() => switchAccount(id)));

  // Every action closes the menu first; one that fails says so under the button.
  const then =
    <A extends unknown[]>(action: (...args: A) => unknown, failedTo: string) =>
    (...args: A) => {
      menu.close();
      setFailure(null);
      const fail = (error: unknown) => {
        console.error(`[AccountMenu] ${failedTo}:`, error);
        setFailure(`${failedTo}: ${errorText(error, "unknown error")}`);
      };
      try {
        Promise.resolve(action(...args)).catch(fail);
      } catch (error) {
        fail(error);
      }
    };

  const initial = (user?.firstName?.[0] ?? "?").toUpperCase();
  return (
    <div ref={menu.areaRef} className="relative border-t border-border p-2">
      {menu.open && (
        <div
          ref={menu.menuRef}
          role="menu"
          aria-label="Account menu"
          tabIndex={-1}
          {...menu.menuProps}
          className="absolute bottom-full left-2 right-2 z-30 mb-1 rounded-lg border border-border bg-bg-secondary p-1 shadow-popover"
        >
          <AccountSwitcherList
            sessions={sessions}
            onSwitch={then(switchTo, "Failed to switch account")}
            onRemove={then(removeAccount, "Failed to remove account")}
            onAdd={then(addAccount, "Failed to add account")}
          />
          <Link to="/account" role="menuitem" tabIndex={-1} className={cn(MENU_ITEM, "text-text-secondary")} onClick={() => menu.setOpen(false)}>
            <CircleUser size={14} aria-hidden />
            Account
          </Link>
          <button
            type="button"
            role="menuitem"
            tabIndex={-1}
            className={cn(MENU_ITEM, "text-text-secondary")}
            onClick={then(toggleTheme, "Failed to change the theme")}
          >
            {resolvedTheme === "dark" ? <Sun size={14} aria-hidden /> : <Moon size={14} aria-hidden />}
            {resolvedTheme === "dark" ? "Light mode" : "Dark mode"}
          </button>
          <div className="my-1 h-px bg-border" role="separator" />
          <button
            type="button"
            role="menuitem"
            tabIndex={-1}
            className={cn(MENU_ITEM, "text-red-500")}
            onClick={then(() => leaving(() => signOut()), "Sign-out failed")}
          >
            <LogOut size={14} aria-hidden />
            Sign out
          </button>
        </div>
      )}
      {failure && (
        <ErrorMessage className="mb-1 text-xs">
          {failure}
        </ErrorMessage>
      )}
      <button
        ref={menu.triggerRef}
        type="button"
        {...menu.triggerProps}
        className="flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left hover:bg-bg-tertiary"
      >
        {user?.imageUrl ? (
          <img src={user.imageUrl} alt="" className="h-8 w-8 shrink-0 rounded-full object-cover" />
        ) : (
          <span aria-hidden className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-accent/20 text-sm font-medium text-accent">
            {initial}
          </span>
        )}
        <span className="min-w-0 flex-1 truncate text-sm font-medium text-text-primary">{user?.fullName || "Account"}</span>
        <ChevronUp size={14} aria-hidden className={cn("shrink-0 text-text-muted transition-transform", menu.open && "rotate-180")} />
      </button>
    </div>
  );
}
