import { useNavigate } from "react-router";
import { useDeleteAgent, type Agent } from "../../api";
import { Button, Modal, useOnePress, ErrorMessage, errorText } from "../../ui";

export function DeleteAgentDialog({ open, agent, onClose }: { open: boolean; agent: Agent; onClose: () => void }) {
  const navigate = useNavigate();
  const remove = useDeleteAgent({ onSuccess: () => navigate("/agents") });
  const press = useOnePress();
  const close = () => {
    if (remove.isPending) return;
    remove.reset();
    onClose();
  };
  return (
    <Modal
      open={open}
      onClose={close}
      title="Delete agent?"
      footer={
        <>
          <Button variant="secondary" onClick={close} disabled={remove.isPending}>
            Cancel
          </Button>
          <Button variant="danger" loading={remove.isPending} onClick={() => press(() => remove.mutateAsync(agent.agentId))}>
            Delete agent
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3 text-sm text-text-secondary">
        <p>
          This permanently deletes <strong className="text-text-primary">{agent.name}</strong> and its resources. This cannot be undone.
        </p>
        {remove.isError && <ErrorMessage variant="box">{errorText(remove.error, "Couldn't delete the agent")}</ErrorMessage>}
      </div>
    </Modal>
  );
}
