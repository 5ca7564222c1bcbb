import type { ReactNode } from "react";
import type { UseQueryResult } from "@tanstack/react-query";
import type { ApiError } from "../../api";
import { ErrorMessage } from "../../ui";

/** A query's failed read, with Retry that reads it again; nothing while it has not failed. */
export function QueryFailure({ query }: { query: UseQueryResult<unknown, ApiError> }) {
  if (!query.isError) return null;
  return (
    <ErrorMessage variant="box" title="Something went wrong" onRetry={() => query.refetch()}>
      {query.error.message}
    </ErrorMessage>
  );
}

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
  const failure = <QueryFailure query={query} />;
  if (!query.data) return query.isError ? failure : <>{empty}</>;
  return (
    <>
      {failure}
      {query.data.length === 0 ? empty : children(query.data)}
    </>
  );
}
