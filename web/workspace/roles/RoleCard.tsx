import type { Role } from "../../api/groups";
import { Card } from "../../ui";

export function RoleCard({ role }: { role: Role }) {
  return (
    <Card padding="p-4" className="flex flex-col gap-2">
      <div className="flex items-baseline gap-2">
        <h4 className="text-sm font-semibold text-text-primary">{role.name}</h4>
        {role.isBuiltIn && <span className="text-xs text-text-secondary">Built-in</span>}
        <span className="ml-auto font-mono text-xs text-text-secondary">{role.id}</span>
      </div>
      {role.description && <p className="text-sm text-text-secondary">{role.description}</p>}
      {(role.permissions ?? []).length > 0 && (
        <ul className="flex flex-wrap gap-1.5" aria-label={`Permissions of ${role.name}`}>
          {(role.permissions ?? []).map((permission, i) => (
            <li key={`${permission}:${i}`} className="rounded-md border border-border px-1.5 py-0.5 font-mono text-xs text-text-secondary">
              {permission}
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}
