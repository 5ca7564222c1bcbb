import { MessageSquare, SquareTerminal } from "lucide-react";
import { IconButton } from "../../ui";
import type { AgentView } from "./settings";

export interface ChatConsoleToggleProps {
  view: AgentView;
  onViewChange: (view: AgentView) => void;
}

export function ChatConsoleToggle({ view, onViewChange }: ChatConsoleToggleProps) {
  return (
    <div className="flex items-center gap-1" role="group" aria-label="View">
      <IconButton size="sm" aria-label="Chat" aria-pressed={view === "chat"} variant={view === "chat" ? "outline" : "ghost"} onClick={() => onViewChange("chat")}>
        <MessageSquare size={16} aria-hidden="true" />
      </IconButton>
      <IconButton size="sm" aria-label="Console" aria-pressed={view === "console"} variant={view === "console" ? "outline" : "ghost"} onClick={() => onViewChange("console")}>
        <SquareTerminal size={16} aria-hidden="true" />
      </IconButton>
    </div>
  );
}
