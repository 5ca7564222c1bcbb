import { DataTable } from "../../ui";
import { RedTextButton } from "./RedTextButton";
import type { MemberRecord } from "../records";
import { WorkspaceBadge } from "./WorkspaceBadge";

/** Members of a team or project with a "Remove" action per row. */
export function MemberTable({ members, onRemove }: { members: MemberRecord[]; onRemove: (memberId: string) => void }) {
  return (
    <DataTable
      ariaLabel="Members"
      data={members}
      keyExtractor={(member) => member.memberId}
      columns={[
        {
          key: "member",
          header: "Member ID",
          primary: true,
          render: (member) => <span className="font-mono text-sm text-text-primary">{member.memberId}</span>,
        },
        {
          key: "type",
          header: "Type",
          render: (member) => <WorkspaceBadge variant={member.memberType === "agent" ? "info" : "neutral"}>{member.memberType}</WorkspaceBadge>,
        },
        {
          key: "role",
          header: "Role",
          render: (member) => <WorkspaceBadge variant={member.role === "admin" ? "warning" : "neutral"}>{member.role ?? ""}</WorkspaceBadge>,
        },
        {
          key: "actions",
          header: "Actions",
          render: (member) => <RedTextButton label="Remove" target={member.memberId} onClick={() => onRemove(member.memberId)} />,
        },
      ]}
    />
  );
}
