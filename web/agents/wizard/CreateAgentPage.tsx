import { useNavigate, useSearchParams } from "react-router";
import { path } from "../../api";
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
        onCreated={(agentId) => {
          // An id no address can hold: the list shows the new agent and says why it cannot be opened.
          const page = path`/agents/${agentId}`;
          navigate(page.ok ? page.path : "/agents");
        }}
      />
    </>
  );
}
