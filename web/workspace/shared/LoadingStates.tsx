import { Card, Skeleton } from "../../ui";

/** A card of three skeleton lines, the last two-thirds wide. */
export function LoadingLines({ label = "Loading" }: { label?: string }) {
  return (
    <Card role="status" aria-label={label} className="flex flex-col gap-3">
      <Skeleton height="h-4" />
      <Skeleton height="h-4" />
      <Skeleton height="h-4" width="w-2/3" />
    </Card>
  );
}

/** The detail page before its record arrives: breadcrumb, header and tab strip shapes. */
export function PageSkeleton({ label }: { label: string }) {
  return (
    <div role="status" aria-label={label} className="flex flex-col gap-6">
      <Skeleton height="h-4" width="w-40" />
      <div className="flex items-center gap-4">
        <Skeleton height="h-12" width="w-12" radius="rounded-xl" />
        <div className="flex flex-1 flex-col gap-2">
          <Skeleton height="h-6" width="w-1/3" />
          <Skeleton height="h-4" width="w-1/2" />
        </div>
      </div>
      <Skeleton height="h-10" />
      <Skeleton height="h-40" radius="rounded-xl" />
    </div>
  );
}
