import type { AuthMembership } from "../../auth";

export interface OrgOption {
  key: string;
  personal: boolean;
  name: string;
  imageUrl?: string;
  rightLabel: string;
  active: boolean;
  /** The organisation to make active; null for the personal workspace. */
  target: string | null;
}

export const PERSONAL_OPTION_KEY = "__personal__";

export function orgOptions(memberships: AuthMembership[], activeOrgId: string | null): OrgOption[] {
  return [
    { key: PERSONAL_OPTION_KEY, personal: true, name: "Personal", rightLabel: "Just you", active: activeOrgId === null, target: null },
    ...memberships.map(({ organization, role }) => ({
      key: organization.id,
      personal: false,
      name: organization.name,
      imageUrl: organization.hasImage ? organization.imageUrl : undefined,
      rightLabel: role,
      active: organization.id === activeOrgId,
      target: organization.id,
    })),
  ];
}

/** What the closed switcher shows: the active option, or a stand-in for an organisation the list lacks. */
export function activeOrgOption(options: OrgOption[], activeOrgId: string | null): OrgOption {
  return (
    options.find((o) => o.active) ?? {
      key: activeOrgId ?? PERSONAL_OPTION_KEY,
      personal: false,
      name: "No organisation",
      rightLabel: "",
      active: true,
      target: activeOrgId,
    }
  );
}
