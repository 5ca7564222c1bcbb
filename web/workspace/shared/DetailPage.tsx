import type { ReactNode } from "react";
import { Link } from "react-router";
import type { UseQueryResult } from "@tanstack/react-query";
import type { ApiError } from "../../api";
import { PageSkeleton } from "./LoadingStates";
import { NotFoundCard } from "./NotFoundCard";
import { QueryFailure } from "./QueryList";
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
 * The states of a team or project page before its record can be shown: no
 * id or a 404 read "… not found", any other failure shows its message with
 * Retry. Once the record is on screen, a failed refresh keeps the page, its
 * open editors and typed fields, says so and offers Retry too.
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
          <ErrorMessage variant="box" onRetry={() => query.refetch()}>
            Couldn't refresh this {texts.noun.toLowerCase()}: {query.error.message}
          </ErrorMessage>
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
        <QueryFailure query={query} />
      </>
    );
  } else body = <NotFoundCard title={`${texts.noun} not found`} to={texts.listPath} linkLabel={back} />;
  return <div className="flex flex-col gap-6 p-8">{body}</div>;
}
