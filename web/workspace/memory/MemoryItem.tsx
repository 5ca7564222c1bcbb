import { Trash2 } from "lucide-react";
import type { TimelineEntry } from "../../api/groups";
import { Tooltip } from "../../ui";
import { formatMemoryAge } from "./memoryFormat";

export interface MemoryItemProps {
  memory: TimelineEntry;
  onDeleteMemory: (id: string) => void;
  deletePending: boolean;
}

const CHIP = "rounded-md bg-[var(--theme-glass-bg)] px-1.5 py-0.5 text-xs text-text-secondary";

export function MemoryItem({ memory, onDeleteMemory, deletePending }: MemoryItemProps) {
  return (
    <div className="group flex flex-col gap-1.5 rounded-lg px-3 py-2 hover:bg-[var(--theme-glass-bg)]">
      <div className="flex items-start gap-2">
        <p className="line-clamp-3 flex-1 text-sm text-text-primary">{memory.text}</p>
        <Tooltip content="Delete memory">
          <button
            type="button"
            aria-label="Delete memory"
            className="rounded p-1 text-text-secondary opacity-0 hover:text-danger focus-visible:opacity-100 group-hover:opacity-100 disabled:opacity-40"
            disabled={deletePending}
            onClick={() => onDeleteMemory(memory.id)}
          >
            <Trash2 size={14} aria-hidden="true" />
          </button>
        </Tooltip>
      </div>
      <div className="flex items-center gap-1.5">
        {memory.topic && <span className={CHIP}>{memory.topic}</span>}
        {memory.tag && <span className={CHIP}>{memory.tag}</span>}
        <span className="ml-auto text-xs text-text-secondary">{formatMemoryAge(memory.timestamp)}</span>
      </div>
    </div>
  );
}
