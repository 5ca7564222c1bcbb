import type { ReactNode } from "react";
import type { UseQueryResult } from "@tanstack/react-query";
import type { ApiError } from "../../api";
import { ErrorMessage } from "../../ui";

/**
 * The states of a list query: loading, failed, empty, filled. A failure is
 * never shown as the empty state; data kept from an earlier load stays under
 * the failure of a later one, and Retry reads it again.
 */
export function QueryList<T>({
  query,
  loading,
  empty,
  children,
}: {
  query: UseQueryResult<T[], ApiError>;
  loading: ReactNode;
  empty: ReactNode;
  children: (items: T[]) => ReactNode;
}) {
  if (query.isPending && query.fetchStatus !== "idle") return <>{loading}</>;
  const failure = query.isError ? (
    <ErrorMessage variant="box" title="Something went wrong" onRetry={() => query.refetch()}>
      {query.error.message}
    </ErrorMessage>
  ) : null;
  if (!query.data) return failure ?? <>{empty}</>;
  return (
    <>
      {failure}
      {query.data.length === 0 ? empty : children(query.data)}
    </>
  );
}
