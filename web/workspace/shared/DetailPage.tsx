import type { ReactNode } from "react";
import { Link } from "react-router";
import type { UseQueryResult } from "@tanstack/react-query";
import type { ApiError } from "../../api";
import { Button } from "../../ui";
import { PageSkeleton } from "./LoadingStates";
import { NotFoundCard } from "./NotFoundCard";
import { ErrorMessage } from "../../ui";

export interface DetailPageTexts {
  /** "Team", "Project". */
  noun: string;
  loadingLabel: string;
  listPath: string;
  /** "Teams", "Projects". */
  listLabel: string;
}

/**
 * A record on screen whose background refresh failed: the page, its open
 * editors and typed fields stay; this says so and offers another try.
 */
function RefreshFailedNotice({ noun, message, retrying, onRetry }: { noun: string; message: string; retrying: boolean; onRetry: () => void }) {
  return (
    <div
      role="alert"
      className="flex flex-wrap items-center justify-between gap-3 rounded-lg border border-[color-mix(in_srgb,var(--theme-danger)_40%,transparent)] bg-[var(--theme-danger-soft)] px-4 py-2 text-sm text-text-primary"
    >
      <p>
        Couldn't refresh this {noun.toLowerCase()}: {message}
      </p>
      <Button size="sm" variant="secondary" loading={retrying} onClick={onRetry}>
        Retry
      </Button>
    </div>
  );
}

/**
 * The states of a team or project page before its record can be shown: no
 * id or a 404 read "… not found", any other failure shows its message. Once
 * the record is on screen, a failed refresh keeps the page.
 */
export function DetailPage<T>({
  id,
  query,
  texts,
  children,
}: {
  id: string | undefined;
  query: UseQueryResult<T, ApiError>;
  texts: DetailPageTexts;
  children: (record: T, id: string) => ReactNode;
}) {
  const back = `Back to ${texts.listLabel}`;
  let body: ReactNode;
  if (id && query.isPending && query.fetchStatus !== "idle") body = <PageSkeleton label={texts.loadingLabel} />;
  else if (id && query.data !== undefined) {
    // One shape with or without the notice, so the page below it is never remounted.
    body = (
      <>
        {query.isError && (
          <RefreshFailedNotice noun={texts.noun} message={query.error.message} retrying={query.isFetching} onRetry={() => void query.refetch()} />
        )}
        {children(query.data, id)}
      </>
    );
  } else if (id && query.isError && query.error.status !== 404) {
    body = (
      <>
        <h1 className="sr-only">{texts.noun}</h1>
        <Link to={texts.listPath} className="text-sm text-text-secondary hover:underline">
          {back}
        </Link>
        <ErrorMessage variant="box" title="Something went wrong">{query.error.message}</ErrorMessage>
      </>
    );
  } else body = <NotFoundCard title={`${texts.noun} not found`} to={texts.listPath} linkLabel={back} />;
  return <div className="flex flex-col gap-6 p-8">{body}</div>;
}
