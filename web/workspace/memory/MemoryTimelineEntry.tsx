import { Clock, Tag } from "lucide-react";
import type { TimelineEntry } from "../../api/groups";
import { epochDate } from "./memoryFormat";

const CHIP = "inline-flex items-center gap-1 rounded-md bg-[var(--theme-glass-bg)] px-1.5 py-0.5 text-xs text-text-secondary";

export function MemoryTimelineEntry({ entry }: { entry: TimelineEntry }) {
  return (
    <div className="flex flex-col gap-1.5 py-3">
      <div className="flex items-center gap-1.5">
        <span className={CHIP}>
          <Tag size={12} aria-hidden="true" />
          {entry.topic}
        </span>
        <span className={CHIP}>{entry.tag}</span>
        <span className={`${CHIP} ml-auto`}>
          <Clock size={12} aria-hidden="true" />
          {epochDate(entry.timestamp)}
        </span>
      </div>
      <p className="text-sm text-text-primary">{entry.text}</p>
    </div>
  );
}
