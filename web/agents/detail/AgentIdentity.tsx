import { useState, type KeyboardEvent } from "react";
import { Camera, Check, Pencil, X } from "lucide-react";
import { useUpdateAgent, type Agent } from "../../api";
import { AgentStatusBadge, Avatar, Badge, IconButton, useOnePress, ErrorMessage, errorText } from "../../ui";
import { PresenceBadge } from "../PresenceBadge";
import { ProfilePictureDialog } from "./ProfilePictureDialog";
import { useCanManageAgent } from "./queries";
import { renameTarget } from "./rules";

export interface AgentIdentityProps {
  agent: Agent;
  online: boolean;
  onAgentUpdate: (agent: Agent) => void;
}

export function AgentIdentity({ agent, online, onAgentUpdate }: AgentIdentityProps) {
  const canManage = useCanManageAgent(agent.agentId);
  const [pictureOpen, setPictureOpen] = useState(false);
  const [editing, setEditing] = useState(false);
  const [draft, setDraft] = useState(agent.name);
  const update = useUpdateAgent(agent.agentId, {
    onSuccess: (updated) => {
      onAgentUpdate(updated);
      setEditing(false);
    },
  });

  const press = useOnePress();

  const startEditing = () => {
    update.reset();
    setDraft(agent.name);
    setEditing(true);
  };
  const stopEditing = () => {
    update.reset();
    setDraft(agent.name);
    setEditing(false);
  };
  const save = () => {
    const name = renameTarget(draft, agent.name);
    if (name === null) stopEditing();
    else press(() => update.mutateAsync({ name }));
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "Enter") save();
    else if (e.key === "Escape") {
      e.stopPropagation();
      stopEditing();
    }
  };

  const avatar = <Avatar name={agent.name} avatarUrl={agent.avatarUrl} size="lg" online={online} />;
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-start gap-3">
        {canManage ? (
          <button
            type="button"
            aria-label="Change profile picture"
            onClick={() => setPictureOpen(true)}
            className="group relative shrink-0 rounded-full focus-visible:outline-2 focus-visible:outline-accent"
          >
            {avatar}
            <span className="absolute inset-0 hidden items-center justify-center rounded-full bg-black/50 text-white group-hover:flex group-focus-visible:flex">
              <Camera size={16} aria-hidden="true" />
            </span>
          </button>
        ) : (
          avatar
        )}
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          {editing ? (
            <div className="flex items-center gap-1">
              <input
                autoFocus
                aria-label="Agent name"
                value={draft}
                onChange={(e) => setDraft(e.target.value)}
                onKeyDown={onKeyDown}
                className="min-w-0 flex-1 rounded-md border border-border bg-transparent px-2 py-1 text-sm text-text-primary"
              />
              <IconButton size="sm" aria-label="Save name" disabled={update.isPending} onClick={save}>
                <Check size={14} aria-hidden="true" />
              </IconButton>
              <IconButton size="sm" aria-label="Cancel rename" onClick={stopEditing}>
                <X size={14} aria-hidden="true" />
              </IconButton>
            </div>
          ) : (
            <div className="flex min-w-0 items-center gap-1">
              <h2 className="truncate text-base font-semibold text-text-primary">{agent.name}</h2>
              <IconButton size="sm" aria-label="Rename agent" onClick={startEditing}>
                <Pencil size={14} aria-hidden="true" />
              </IconButton>
            </div>
          )}
          <PresenceBadge online={online} showLabel lastSeen={agent.connectionStatus?.lastSeen} />
          <div className="flex flex-wrap gap-1">
            <AgentStatusBadge status={agent.status} />
            {agent.hostingType && <Badge variant="neutral">{agent.hostingType === "managed" ? "Managed" : "Self-hosted"}</Badge>}
          </div>
        </div>
      </div>
      {editing && update.isError && <ErrorMessage variant="box">{`Couldn't rename the agent: ${errorText(update.error, "Request failed")}`}</ErrorMessage>}
      <ProfilePictureDialog
        open={pictureOpen}
        onClose={() => setPictureOpen(false)}
        agentId={agent.agentId}
        agentName={agent.name}
        currentAvatarUrl={agent.avatarUrl}
        onUpdated={onAgentUpdate}
      />
    </div>
  );
}
