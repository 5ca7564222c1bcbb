import { Skeleton } from "../../ui";

/** Placeholder lines announced as one status with a name. */
export function SkeletonStatus({ label, heights, className }: { label: string; heights: string[]; className?: string }) {
  return (
    <div role="status" aria-label={label} className={className ?? "space-y-2"}>
      {heights.map((height, i) => (
        <Skeleton key={i} height={height} width={i === 1 && heights.length > 2 ? "w-1/2" : "w-full"} />
      ))}
    </div>
  );
}
