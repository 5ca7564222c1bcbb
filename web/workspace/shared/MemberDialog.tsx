import { useState } from "react";
import { Input } from "../../ui";
import { DialogForm } from "./DialogForm";
import { ToggleButtons } from "./ToggleButtons";

const MEMBER_TYPES = ["agent", "human"] as const;
const ROLES = ["member", "admin"] as const;

export interface NewMember {
  memberId: string;
  memberType: string;
  role?: string;
}

/**
 * Adds a member by id. Type and role keep their last choice across openings;
 * the id is cleared only by a successful add. The add's failure is shown here
 * too, since the dialog covers the tab's own error box.
 */
export function MemberDialog({
  open,
  title,
  withRole,
  running,
  error,
  onClose,
  onAdd,
}: {
  open: boolean;
  title: string;
  withRole: boolean;
  running: boolean;
  error: string | null;
  onClose: () => void;
  onAdd: (member: NewMember) => Promise<boolean>;
}) {
  const [memberId, setMemberId] = useState("");
  const [memberType, setMemberType] = useState<(typeof MEMBER_TYPES)[number]>("agent");
  const [role, setRole] = useState<(typeof ROLES)[number]>("member");

  const submit = async () => {
    const member: NewMember = withRole ? { memberId: memberId.trim(), memberType, role } : { memberId: memberId.trim(), memberType };
    if (await onAdd(member)) setMemberId("");
  };

  return (
    <DialogForm
      open={open}
      title={title}
      submitLabel="Add"
      canSubmit={memberId.trim() !== ""}
      running={running}
      error={error}
      onClose={onClose}
      onSubmit={() => void submit()}
    >
      <Input label="Member ID" placeholder="Agent ID or User ID" value={memberId} onChange={(e) => setMemberId(e.target.value)} autoFocus />
      <ToggleButtons label="Type" options={MEMBER_TYPES} value={memberType} onChange={setMemberType} />
      {withRole && <ToggleButtons label="Role" options={ROLES} value={role} onChange={setRole} />}
    </DialogForm>
  );
}
