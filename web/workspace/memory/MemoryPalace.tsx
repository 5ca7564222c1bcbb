import { Brain } from "lucide-react";
import type { MemoryStats, TimelineEntry } from "../../api/groups";
import { Card } from "../../ui";
import { MemoryTimelineEntry } from "./MemoryTimelineEntry";

export interface MemoryPalaceProps {
  stats?: MemoryStats | null;
  entries: TimelineEntry[];
}

export function MemoryPalace({ stats, entries }: MemoryPalaceProps) {
  return (
    <div className="flex flex-col gap-3">
      {stats && (
        <Card className="flex flex-col gap-3">
          <div className="flex items-center gap-2">
            <Brain size={18} aria-hidden="true" className="text-accent" />
            <h3 className="text-sm font-semibold text-text-primary">Memory Palace</h3>
          </div>
          <div className="flex gap-6 text-sm text-text-secondary">
            {/* Always the plural words, even for one. */}
            <span>{stats.vectorCount} memories</span>
            <span>{stats.tripleCount} facts</span>
          </div>
        </Card>
      )}
      {entries.length > 0 && (
        <Card padding="px-5 py-2">
          <ul className="divide-y divide-border">
            {entries.map((entry) => (
              <li key={entry.id}>
                <MemoryTimelineEntry entry={entry} />
              </li>
            ))}
          </ul>
        </Card>
      )}
    </div>
  );
}
