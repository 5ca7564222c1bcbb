import type { ReactNode } from "react";
import type { Role } from "../../api/groups";
import { Card, SkeletonCard, ErrorMessage } from "../../ui";
import { RoleCard } from "./RoleCard";
import { splitCatalogue } from "./roleAssignments";

export interface RoleCatalogueProps {
  scope: string;
  roles: Role[];
  isLoading: boolean;
  error?: { message: string } | null;
}

function RoleSection({ title, intro, roles, empty }: { title: string; intro: ReactNode; roles: Role[]; empty: string }) {
  return (
    <section className="flex flex-col gap-2">
      <h3 className="text-xs font-semibold uppercase tracking-[var(--tracking-caps)] text-text-secondary">{title}</h3>
      <p className="text-sm text-text-secondary">{intro}</p>
      {roles.length === 0 ? (
        <Card className="text-sm text-text-secondary">{empty}</Card>
      ) : (
        <ul className="flex flex-col gap-2">
          {roles.map((role) => (
            <li key={role.id}>
              <RoleCard role={role} />
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

export function RoleCatalogue({ scope, roles, isLoading, error }: RoleCatalogueProps) {
  if (isLoading) {
    return (
      <div role="status" aria-label="Loading roles" className="flex flex-col gap-3">
        <SkeletonCard />
        <SkeletonCard />
      </div>
    );
  }
  if (error) {
    return (
      <ErrorMessage>Error: {error.message}</ErrorMessage>
    );
  }
  const { system, custom } = splitCatalogue(roles);
  return (
    <div className="flex flex-col gap-6">
      <RoleSection
        title="System roles"
        intro={`Built-in roles for this ${scope}. Read-only definitions — assign them to members via the Members tab.`}
        roles={system}
        empty={`No system roles available at this ${scope}.`}
      />
      <RoleSection
        title="Custom roles"
        intro={`Tenant-defined roles authored at this ${scope}.`}
        roles={custom}
        empty={`No custom roles for this ${scope} yet.`}
      />
    </div>
  );
}
