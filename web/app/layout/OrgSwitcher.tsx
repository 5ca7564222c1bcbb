import { Check, ChevronDown } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { Skeleton } from "../../ui/Skeleton";
import { cn } from "../../ui/cn";
import { useMenu } from "../../ui/useMenu";
import { useAuth, useOrganization, useOrganizationList } from "../../auth";
import { OrgAvatar } from "./OrgAvatar";
import { activeOrgOption, orgOptions } from "./orgOptions";
import { MENU_ITEM } from "./menuItem";
import { ErrorMessage, unsavedEdits, withReason } from "../../ui";

/** The workspace switcher: the personal account and every organisation the user belongs to. */
export function OrgSwitcher({ compact = false }: { compact?: boolean }) {
  const { orgId } = useAuth();
  const { isLoaded: orgLoaded } = useOrganization();
  const { isLoaded: listLoaded, userMemberships, setActive } = useOrganizationList();
  const menu = useMenu<HTMLButtonElement, HTMLDivElement>();
  const [failure, setFailure] = useState<string | null>(null);

  // The auth service hands memberships out page by page; the switcher offers all of them.
  const { hasNextPage, isLoading, fetchNext } = userMemberships;
  useEffect(() => {
    if (listLoaded && hasNextPage && !isLoading) fetchNext();
  }, [listLoaded, hasNextPage, isLoading, fetchNext, userMemberships.data.length]);

  // The session's own id: an active organisation whose record cannot be read is still not the personal workspace.
  const activeOrgId = orgId;
  const options = useMemo(() => orgOptions(userMemberships.data, activeOrgId), [userMemberships.data, activeOrgId]);
  const avatarSize = compact ? 24 : 28;

  if (!orgLoaded || !listLoaded) {
    return (
      <div className="flex items-center gap-2 px-2 py-1.5" data-testid="org-switcher-loading">
        <Skeleton width="" height="" radius="rounded-md" style={{ width: avatarSize, height: avatarSize }} />
        <Skeleton width="w-24" />
      </div>
    );
  }

  const current = activeOrgOption(options, activeOrgId);
  const choose = (target: string | null, active: boolean) => {
    menu.close();
    setFailure(null);
    if (active || !setActive) return;
    // Another organisation's pages replace this one's, with any edit open on it.
    void unsavedEdits.confirmLeave().then((leave) => {
      if (!leave) return;
      setActive({ organization: target }).catch((error: unknown) => {
        console.error("[OrgSwitcher] Failed to switch organisation:", error);
        setFailure(withReason("Couldn't switch organisation", error));
      });
    });
  };

  return (
    <div ref={menu.areaRef} className="relative">
      <button
        ref={menu.triggerRef}
        type="button"
        {...menu.triggerProps}
        aria-label={`Switch organisation, current: ${current.name}`}
        className={cn(
          "flex w-full items-center gap-2 rounded-lg text-left hover:bg-bg-tertiary",
          compact ? "px-2 py-1.5" : "border border-border px-3 py-2",
        )}
      >
        <OrgAvatar
          name={current.name === "No organisation" ? "?" : current.name}
          imageUrl={current.imageUrl}
          size={avatarSize}
          personal={current.personal}
        />
        <span className="min-w-0 flex-1 truncate text-sm font-medium text-text-primary">{current.name}</span>
        <ChevronDown size={14} aria-hidden className={cn("shrink-0 text-text-muted transition-transform", menu.open && "rotate-180")} />
      </button>
      {failure && (
        <ErrorMessage className="mt-1 text-xs">
          {failure}
        </ErrorMessage>
      )}
      {menu.open && (
        <div
          ref={menu.menuRef}
          role="menu"
          aria-label="Organisations"
          tabIndex={-1}
          {...menu.menuProps}
          className="absolute left-0 right-0 top-full z-30 mt-1 max-h-80 overflow-y-auto rounded-lg border border-border bg-bg-secondary p-1 shadow-popover"
        >
          {options.map((option) => (
            <button
              key={option.key}
              type="button"
              role="menuitemradio"
              aria-checked={option.active}
              tabIndex={-1}
              onClick={() => choose(option.target, option.active)}
              className={MENU_ITEM}
            >
              <OrgAvatar name={option.name} imageUrl={option.imageUrl} size={avatarSize} personal={option.personal} />
              <span className="min-w-0 flex-1 truncate text-sm text-text-primary">{option.name}</span>
              {option.active ? (
                <Check size={14} aria-hidden className="shrink-0 text-accent" />
              ) : (
                <span className="shrink-0 text-xs text-text-muted">{option.rightLabel}</span>
              )}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
