import { useId, useState, type FormEvent } from "react";
import { Button, Input, Modal } from "../../ui";
import { ErrorBox } from "./ErrorBox";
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
  const formId = useId();
  const [memberId, setMemberId] = useState("");
  const [memberType, setMemberType] = useState<(typeof MEMBER_TYPES)[number]>("agent");
  const [role, setRole] = useState<(typeof ROLES)[number]>("member");

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!memberId.trim() || running) return;
    const member: NewMember = withRole ? { memberId: memberId.trim(), memberType, role } : { memberId: memberId.trim(), memberType };
    if (await onAdd(member)) setMemberId("");
  };

  return (
    <Modal
      open={open}
      onClose={onClose}
      title={title}
      size="sm"
      footer={
        <>
          <Button variant="secondary" onClick={onClose}>
            Cancel
          </Button>
          <Button type="submit" form={formId} disabled={!memberId.trim()} loading={running}>
            Add
          </Button>
        </>
      }
    >
      <form id={formId} onSubmit={submit} className="flex flex-col gap-4">
        {error && <ErrorBox message={error} />}
        <Input label="Member ID" placeholder="Agent ID or User ID" value={memberId} onChange={(e) => setMemberId(e.target.value)} autoFocus />
        <ToggleButtons label="Type" options={MEMBER_TYPES} value={memberType} onChange={setMemberType} />
        {withRole && <ToggleButtons label="Role" options={ROLES} value={role} onChange={setRole} />}
      </form>
    </Modal>
  );
}
