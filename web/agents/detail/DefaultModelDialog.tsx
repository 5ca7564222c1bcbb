import { DEFAULT_MODEL_ID, useModelPolicy, useUpdateAgent, type Agent } from "../../api";
import { Modal, useOnePress, ErrorMessage, errorText } from "../../ui";
import { ModelPicker } from "../ModelPicker";
import { useModelCatalogue } from "../queries";

export interface DefaultModelDialogProps {
  open: boolean;
  agent: Agent;
  onClose: () => void;
  onAgentUpdate: (agent: Agent) => void;
}

/** Mounted only while the dialog is open, so the catalogue is asked for then. */
function CataloguePicker({ selected, approved, onSelect }: { selected: string | null | undefined; approved: string[] | null; onSelect: (id: string) => void }) {
  const catalogue = useModelCatalogue();
  return (
    <div className="flex flex-col gap-3">
      {catalogue.isError && <ErrorMessage variant="box">{`Couldn't load models: ${errorText(catalogue.error, "Request failed")}`}</ErrorMessage>}
      <ModelPicker
        models={catalogue.data ?? []}
        modelsLoading={catalogue.isPending}
        selectedModel={selected}
        onSelect={onSelect}
        approvedModels={approved}
        defaultModelId={DEFAULT_MODEL_ID}
      />
    </div>
  );
}

export function DefaultModelDialog({ open, agent, onClose, onAgentUpdate }: DefaultModelDialogProps) {
  const policy = useModelPolicy();
  const approved = policy.data?.approvedModels ?? null;
  const update = useUpdateAgent(agent.agentId, {
    onSuccess: (updated) => {
      onAgentUpdate(updated);
      onClose();
    },
  });
  const press = useOnePress();
  const close = () => {
    if (update.isPending) return;
    update.reset();
    onClose();
  };
  const choose = (modelId: string) => {
    if (update.isPending) return;
    if (modelId === agent.defaultModel) close();
    else press(() => update.mutateAsync({ defaultModel: modelId, llmConfigured: true }));
  };

  return (
    <Modal
      open={open}
      onClose={close}
      title="Default model"
      subtitle={approved && approved.length > 0 ? "Restricted to your organization’s approved models." : undefined}
    >
      {open && (
        <div className="flex flex-col gap-3">
          {update.isError && <ErrorMessage variant="box">{`Couldn't change the model: ${errorText(update.error, "Request failed")}`}</ErrorMessage>}
          <CataloguePicker selected={agent.defaultModel} approved={approved} onSelect={choose} />
        </div>
      )}
    </Modal>
  );
}
