// A page of every primitive, built into test builds only, for screenshots.
import "../../ui/theme.css";
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { Bot, Inbox, Settings } from "lucide-react";
import {
  AgentStatusBadge,
  Avatar,
  Badge,
  Button,
  Card,
  DataTable,
  EmptyState,
  formatCostUsd,
  IconButton,
  Input,
  LoadingState,
  Modal,
  PageHeader,
  SegmentedControl,
  SkeletonCard,
  StatCard,
  Tabs,
  ThemeProvider,
  Tooltip,
  TopBarList,
  TrendCard,
  UsageBar,
  useTheme,
} from "../../ui";

function Gallery() {
  const { resolvedTheme, toggleTheme } = useTheme();
  const [tab, setTab] = useState("overview");
  const [range, setRange] = useState("week");
  const [open, setOpen] = useState(false);
  return (
    <div className="flex-1 overflow-y-auto bg-bg-primary p-8 text-text-primary">
      <div className="mx-auto flex max-w-5xl flex-col gap-6">
        <PageHeader
          eyebrow="Design system"
          title="Primitives"
          description={`Every building block of the screens, in the ${resolvedTheme} theme.`}
          actions={
            <Button variant="secondary" onClick={toggleTheme}>
              Toggle theme
            </Button>
          }
        />
        <Tabs
          tabs={[
            { key: "overview", label: "Overview" },
            { key: "usage", label: "Usage" },
            { key: "members", label: "Members" },
          ]}
          active={tab}
          onChange={setTab}
        />
        <div className="flex flex-wrap items-center gap-3">
          <Button>Primary</Button>
          <Button variant="secondary">Secondary</Button>
          <Button variant="ghost">Ghost</Button>
          <Button variant="danger">Danger</Button>
          <Button loading>Saving</Button>
          <Button size="sm">Small</Button>
          <Button size="lg" onClick={() => setOpen(true)}>
            Open dialog
          </Button>
          <Tooltip content="Agent settings">
            <IconButton aria-label="Settings" variant="outline">
              <Settings size={18} />
            </IconButton>
          </Tooltip>
          <IconButton aria-label="New agent" variant="solid">
            <Bot size={18} />
          </IconButton>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          <Badge variant="success">Success</Badge>
          <Badge variant="warning">Warning</Badge>
          <Badge variant="error">Error</Badge>
          <Badge variant="info">Info</Badge>
          <Badge>Neutral</Badge>
          <AgentStatusBadge status="running" />
          <AgentStatusBadge status="provisioning" />
          <AgentStatusBadge status="billing_suspended" />
        </div>
        <div className="flex items-center gap-3">
          <Avatar name="Ada Lovelace" size="sm" online />
          <Avatar name="Grace Hopper" size="md" online={false} />
          <Avatar name="Alan Turing" size="lg" />
          <Avatar name="Katherine Johnson" size="xl" />
          <SegmentedControl
            aria-label="Range"
            value={range}
            onChange={setRange}
            options={[
              { value: "day", label: "Day" },
              { value: "week", label: "Week" },
              { value: "month", label: "Month" },
            ]}
          />
        </div>
        <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
          <StatCard label="Balance" value="$42.00" hint="Auto-recharge on" delta={{ direction: "up", value: "12%" }} />
          <TrendCard label="Spend" current={100} previous={80} format={formatCostUsd} subtitle="vs last week" />
          <Card variant="raised">
            <UsageBar label="Monthly limit" usedPct={64.4} caption="$64.40 of $100.00" />
          </Card>
        </div>
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
          <TopBarList
            label="Top agents"
            entries={[
              { key: "a", displayName: "Research", value: 12.5 },
              { key: "b", displayName: "Support", value: 7.25 },
              { key: "c", displayName: "Sales", value: 3.1 },
            ]}
            format={formatCostUsd}
          />
          <Card variant="hover">
            <Input label="Agent name" placeholder="My agent" error="A name is required" />
          </Card>
        </div>
        <DataTable
          ariaLabel="Agents"
          keyExtractor={(r) => r.id}
          columns={[
            { key: "name", header: "Name", render: (r) => r.name, primary: true },
            { key: "status", header: "Status", render: (r) => <AgentStatusBadge status={r.status} /> },
            { key: "cost", header: "Cost", render: (r) => formatCostUsd(r.cost) },
          ]}
          data={[
            { id: "1", name: "Research", status: "running", cost: 12.5 },
            { id: "2", name: "Support", status: "stopped", cost: 7.25 },
          ]}
        />
        <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
          <SkeletonCard withAvatar />
          <LoadingState />
          <EmptyState icon={<Inbox size={20} />} title="No agents yet" description="Create one to get started." />
        </div>
      </div>
      <Modal
        open={open}
        onClose={() => setOpen(false)}
        title="Rename agent"
        subtitle="Names show in the sidebar"
        footer={
          <>
            <Button variant="ghost" onClick={() => setOpen(false)}>
              Cancel
            </Button>
            <Button onClick={() => setOpen(false)}>Save</Button>
          </>
        }
      >
        <Input label="Name" defaultValue="Research" />
      </Modal>
    </div>
  );
}

createRoot(document.getElementById("root")!).render(
  <ThemeProvider>
    <Gallery />
  </ThemeProvider>,
);
