import type { CSSProperties } from "react";
import { cn } from "./cn";

export function Skeleton({
  height = "h-4",
  width = "w-full",
  radius = "rounded-md",
  className,
  style,
}: {
  height?: string;
  width?: string;
  radius?: string;
  className?: string;
  style?: CSSProperties;
}) {
  return (
    <div
      aria-hidden="true"
      className={cn("animate-shimmer", height, width, radius, className)}
      style={{
        backgroundImage:
          "linear-gradient(90deg, var(--theme-shimmer-from), var(--theme-shimmer-mid) 50%, var(--theme-shimmer-from))",
        backgroundSize: "200% 100%",
        ...style,
      }}
    />
  );
}

export function SkeletonCard({
  lines = 2,
  withAvatar = false,
  className,
}: {
  lines?: number;
  withAvatar?: boolean;
  className?: string;
}) {
  return (
    <div className={cn("glass-card flex flex-col gap-3 p-5", className)}>
      {withAvatar && <Skeleton height="h-10" width="w-10" radius="rounded-full" />}
      <Skeleton height="h-4" width="w-1/3" />
      {Array.from({ length: lines }, (_, i) => (
        <Skeleton key={i} height="h-3" width={i === lines - 1 ? "w-2/3" : "w-full"} />
      ))}
    </div>
  );
}

export function SkeletonGrid({
  count = 6,
  lines = 2,
  withAvatar = false,
  columns = "grid-cols-1 md:grid-cols-2 lg:grid-cols-3",
  className,
}: {
  count?: number;
  lines?: number;
  withAvatar?: boolean;
  columns?: string;
  className?: string;
}) {
  return (
    <div role="status" aria-live="polite" aria-label="Loading" className={cn("grid gap-4", columns, className)}>
      {Array.from({ length: count }, (_, i) => (
        <SkeletonCard key={i} lines={lines} withAvatar={withAvatar} />
      ))}
      <span className="sr-only">Loading…</span>
    </div>
  );
}
