import { useState, type ReactNode } from "react";
import { useQueryClient, type QueryKey, type UseQueryResult } from "@tanstack/react-query";
import { watchUnsettledWrite, type ApiError, type ApiResult, type CallOptions, type RecordIdentity } from "../../api";
import { Button, EmptyState, PageHeader, SkeletonGrid } from "../../ui";
import { CreateDialog, type CreateDialogTexts } from "./CreateDialog";
import { CARD_GRID } from "./OpenCard";
import { QueryList } from "./QueryList";

export interface EmptyTexts {
  title: string;
  description: string;
  action: string;
}

/**
 * One level of the team or project tree: header with the create button,
 * whatever sits above the list (breadcrumb, filter), the cards, and the
 * create dialog that the header and the empty state open.
 */
export function LevelListPage<Item>({
  title,
  subtitle,
  icon,
  above,
  query,
  level = query,
  levelKey,
  identity,
  empty,
  renderItem,
  createTexts,
  create,
  changes,
  onCreated,
}: {
  title: string;
  subtitle: string;
  icon: ReactNode;
  above?: ReactNode;
  query: UseQueryResult<Item[], ApiError>;
  /** Every record of the level, whatever the list shows of it: where a new one appears. */
  level?: UseQueryResult<Item[], ApiError>;
  /** The query key of `level`. */
  levelKey: QueryKey;
  identity: RecordIdentity<Item>;
  empty: EmptyTexts;
  renderItem: (item: Item) => ReactNode;
  /** The dialog's title is also the header button's label. */
  createTexts: CreateDialogTexts;
  create: (body: { name: string; description?: string }, options: CallOptions) => Promise<ApiResult<unknown>>;
  /** What a create changes: read again after one, and watched after one given up on. */
  changes: QueryKey;
  onCreated: (created: unknown) => void;
}) {
  const queryClient = useQueryClient();
  const [creating, setCreating] = useState(false);
  const openCreate = () => setCreating(true);
  return (
    <div className="flex flex-col gap-6 p-8">
      <PageHeader
        as="h1"
        title={title}
        description={subtitle}
        actions={
          <Button size="sm" onClick={openCreate}>
            {createTexts.title}
          </Button>
        }
      />
      {above}
      <QueryList
        query={query}
        loading={<SkeletonGrid count={6} columns={CARD_GRID} />}
        empty={<EmptyState icon={icon} title={empty.title} description={empty.description} action={<Button onClick={openCreate}>{empty.action}</Button>} />}
      >
        {(items) => <div className={`grid gap-4 ${CARD_GRID}`}>{items.map(renderItem)}</div>}
      </QueryList>
      <CreateDialog
        open={creating}
        onClose={() => setCreating(false)}
        texts={createTexts}
        create={create}
        level={level}
        levelKey={levelKey}
        identity={identity}
        changes={changes}
        onCreated={onCreated}
        onUnsettled={() => watchUnsettledWrite(queryClient, [changes])}
      />
    </div>
  );
}
