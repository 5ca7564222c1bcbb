import { useMemo, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { connectionsKeys, useActiveOrgId, useConnections, useDeleteConnection } from "../../api";
import { buildOAuthStartUrl, startOAuthConnectFlow } from "../../native";
import { Button, PageHeader, useOnePress, errorText } from "../../ui";
import { AddConnectionDialog } from "./AddConnectionDialog";
import {
  disconnectConfirmation,
  filterConnections,
  NO_FILTERS,
  toConnectionRecords,
  type ConnectionFilters,
  type ConnectionRecord,
} from "./connection";
import { ConnectionFilterBar } from "./ConnectionFilterBar";
import { ConnectionList } from "./ConnectionList";
import { EditConnectionDialog } from "./EditConnectionDialog";
import { MoveConnectionDialog } from "./MoveConnectionDialog";
import { Notice } from "./Notice";
import { isOAuthReconnectable } from "./providers";
import { TENANT_ROOT } from "./scopes";

export function ConnectionsPage() {
  const orgId = useActiveOrgId();
  const queryClient = useQueryClient();
  const query = useConnections({ scope: TENANT_ROOT, includeInherited: true });
  const deleteConnection = useDeleteConnection();

  const [filters, setFilters] = useState<ConnectionFilters>(NO_FILTERS);
  const [reconnecting, setReconnecting] = useState<string | null>(null);
  const [disconnecting, setDisconnecting] = useState<string | null>(null);
  const [moving, setMoving] = useState<ConnectionRecord | null>(null);
  const [editing, setEditing] = useState<ConnectionRecord | null>(null);
  const [adding, setAdding] = useState(false);
  const [pageError, setPageError] = useState<string | null>(null);
  // A reconnect and a disconnect may run side by side, but each only once at a time.
  const pressReconnect = useOnePress();
  const pressDisconnect = useOnePress();

  const all = useMemo(() => toConnectionRecords(query.data), [query.data]);
  const shown = useMemo(() => filterConnections(all, filters), [all, filters]);
  const refreshList = () => void queryClient.invalidateQueries({ queryKey: connectionsKeys.list(orgId) });

  const reconnect = (connection: ConnectionRecord) =>
    pressReconnect(async () => {
      setPageError(null);
      setReconnecting(connection.provider);
      try {
        await startOAuthConnectFlow(buildOAuthStartUrl(connection.provider, connection.scope, { tenantId: orgId ?? undefined }));
        refreshList();
      } catch (error) {
        const message = errorText(error, "Unknown error");
        // The browser may still be open on the consent page; a lapsed wait is no failure to report.
        if (message !== "timeout") setPageError(`Reconnect failed: ${message}.`);
      } finally {
        setReconnecting(null);
      }
    });

  const disconnect = (connection: ConnectionRecord) =>
    pressDisconnect(() => {
      if (!window.confirm(disconnectConfirmation(connection))) return;
      setPageError(null);
      setDisconnecting(connection.connectionId);
      return deleteConnection.mutateAsync(connection.connectionId, {
        onError: (error) => setPageError(errorText(error, "Disconnect failed")),
        onSettled: () => setDisconnecting(null),
      });
    });

  return (
    <div className="flex flex-col gap-6 p-8">
      <PageHeader
        as="h1"
        eyebrow="Connections"
        title="Connections"
        description="OAuth accounts at your tenant root. Visible to every team, project, and agent."
        actions={<Button onClick={() => setAdding(true)}>Add connection</Button>}
      />
      {pageError !== null && (
        <Notice tone="error" title="Something went wrong">
          {pageError}
        </Notice>
      )}
      <ConnectionFilterBar connections={all} filters={filters} onChange={setFilters} />
      <ConnectionList
        connections={shown}
        totalCount={all.length}
        isLoading={query.isPending}
        isError={query.isError}
        error={query.error}
        onRetry={() => query.refetch()}
        scopeHeading="Tenant root"
        onReconnect={reconnect}
        onDisconnect={disconnect}
        onMove={setMoving}
        onEdit={setEditing}
        canReconnect={(c) => isOAuthReconnectable(c.provider)}
        canEdit={(c) => c.provider === "custom"}
        isReconnecting={(c) => c.provider === reconnecting}
        isDisconnecting={(c) => c.connectionId === disconnecting}
      />
      <AddConnectionDialog
        open={adding}
        onClose={() => setAdding(false)}
        scope={TENANT_ROOT}
        tenantId={orgId ?? undefined}
        onConnected={refreshList}
      />
      <MoveConnectionDialog open={moving !== null} onClose={() => setMoving(null)} connection={moving} />
      <EditConnectionDialog open={editing !== null} onClose={() => setEditing(null)} connection={editing} />
    </div>
  );
}
