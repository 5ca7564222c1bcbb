import { cn } from "../../ui";

const CLASSES: Record<string, { label: string; colours: string }> = {
  STANDARD: { label: "Standard", colours: "text-emerald-500 bg-emerald-500/10" },
  GLACIER_IR: { label: "Glacier IR", colours: "text-blue-500 bg-blue-500/10" },
};

export function StorageClassBadge({ storageClass, className }: { storageClass: string; className?: string }) {
  const known = CLASSES[storageClass];
  return (
    <span
      className={cn(
        "inline-flex items-center rounded-full px-2 py-0.5 text-[10px] font-medium whitespace-nowrap",
        known ? known.colours : "text-text-secondary bg-[var(--theme-glass-bg)]",
        className,
      )}
    >
      {known ? known.label : storageClass}
    </span>
  );
}
