import { useNavigate, useSearchParams } from "react-router";
import { CreateAgentWizard } from "./CreateAgentWizard";
import { parsePreselectedSize } from "./rules";

export function CreateAgentPage() {
  const navigate = useNavigate();
  const [params] = useSearchParams();
  return (
    <>
      <h1 className="sr-only">New agent</h1>
      <CreateAgentWizard
        preselectedSize={parsePreselectedSize(params.get("size"))}
        onCreated={(agentId) => navigate(`/agents/${encodeURIComponent(agentId)}`)}
      />
    </>
  );
}
