import { fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { describe, expect, it, vi } from "vitest";
import type { Agent, ManagedAgentEntitlement, ModelCatalogEntry } from "../api";
import { AgentCard } from "./AgentCard";
import { ModelPicker } from "./ModelPicker";
import { TemplatePreviewModal } from "./TemplatePreviewModal";
import type { AgentTemplate } from "./templates";
import { HostingStep } from "./wizard/HostingStep";
import { NameStep } from "./wizard/NameStep";

const catalogue: ModelCatalogEntry[] = [
  { modelId: "claude-sonnet-4-6", provider: "anthropic", name: "Claude Sonnet", pricing: { input: 3, output: 15 } },
  { modelId: "gpt-5.4-mini", provider: "openai", name: "GPT mini", pricing: { input: 0.6 } },
  { modelId: "acme-1", provider: "acme" as ModelCatalogEntry["provider"], name: "Acme One", pricing: { input: 1 } },
];

const modelButtons = () => screen.queryAllByRole("button").map((b) => b.textContent);

describe("ModelPicker", () => {
  it.each([
    ["no approved list", null, ["Claude Sonnet", "GPT mini"]],
    ["an empty approved list", [], ["Claude Sonnet", "GPT mini"]],
    ["an approved list", ["gpt-5.4-mini"], ["GPT mini"]],
    ["an approved list of unknown ids", ["not-here"], []],
  ])("with %s lists the allowed models of known providers", (_, approved, names) => {
    render(<ModelPicker models={catalogue} modelsLoading={false} selectedModel={null} onSelect={() => {}} approvedModels={approved} />);
    expect(modelButtons().map((t) => names.find((n) => t?.startsWith(n)) ?? t)).toEqual(names);
  });

  it("marks the selected model, shows a missing output price as $0.00/M and reports clicks", () => {
    const onSelect = vi.fn();
    render(
      <ModelPicker
        models={catalogue}
        modelsLoading={false}
        selectedModel="gpt-5.4-mini"
        onSelect={onSelect}
        defaultModelId="claude-sonnet-4-6"
      />,
    );
    const mini = screen.getByRole("button", { name: /GPT mini/ });
    expect(mini).toHaveAttribute("aria-pressed", "true");
    expect(mini).toHaveTextContent("$0.60/M in / $0.00/M out");
    expect(within(screen.getByRole("button", { name: /Claude Sonnet/ })).getByText("Recommended")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: /Claude Sonnet/ }));
    expect(onSelect).toHaveBeenCalledWith("claude-sonnet-4-6");
  });

  it("while loading shows a labelled status and no models", () => {
    render(<ModelPicker models={catalogue} modelsLoading selectedModel={null} onSelect={() => {}} />);
    expect(screen.getByRole("status", { name: "Loading models" })).toBeInTheDocument();
    expect(screen.queryAllByRole("button")).toHaveLength(0);
  });
});

describe("TemplatePreviewModal", () => {
  const base: AgentTemplate = {
    templateKey: "scout",
    name: "Scout",
    agentConfig: { defaultAgentName: "Scout", voiceId: null },
    installCount: 1,
    likeCount: 0,
    authorName: "Zelm",
    latestVersion: 2,
    personaFiles: ["SOUL.md"],
  };

  it.each([
    ["same default name, one install", base, null, "by Zelm · 1 install · v2"],
    ["another default name, many installs", { ...base, agentConfig: { defaultAgentName: "Rex" }, installCount: 3, likeCount: 1 }, "Installs as “Rex”", "by Zelm · 3 installs · 1 like · v2"],
  ])("%s", async (_, template, alias, meta) => {
    const onConfirm = vi.fn();
    render(<TemplatePreviewModal open template={template} onClose={() => {}} onConfirm={onConfirm} />);
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).queryByText(/Installs as/)?.textContent ?? null).toBe(alias);
    expect(within(dialog).getByText(meta)).toBeInTheDocument();
    expect(within(dialog).getByText("SOUL.md")).toBeInTheDocument();
    fireEvent.click(within(dialog).getByRole("button", { name: "Use this template" }));
    expect(onConfirm).toHaveBeenCalledWith(template);
  });
});

describe("AgentCard", () => {
  const agent = (fields: Partial<Agent>): Agent => ({ agentId: "agt_a", name: "Atlas", status: "running", ...fields });
  const renderCard = (props: Parameters<typeof AgentCard>[0]) =>
    render(
      <MemoryRouter>
        <AgentCard {...props} />
      </MemoryRouter>,
    );

  it.each([
    ["a self-hosted agent never shows its inclusion", agent({ hostingType: "self-hosted" }), "included" as const, null],
    ["an included managed agent", agent({ hostingType: "managed", instanceSpec: { type: "small" } }), "included" as const, "Included"],
    ["an overage managed agent", agent({ hostingType: "managed", instanceSpec: { type: "small" } }), "overage" as const, "Overage · $29/mo"],
  ])("%s", (_, a, inclusion, badge) => {
    renderCard({ agent: a, online: false, inclusion, overageUsd: 29 });
    expect(screen.queryByText(/^(Included|Overage)/)?.textContent ?? null).toBe(badge);
  });

  it("shows the model id after its last slash and the last-seen time of an offline agent", () => {
    renderCard({
      agent: agent({ defaultModel: "openai/gpt-4o", connectionStatus: { lastSeen: new Date(Date.now() - 3 * 3_600_000).toISOString() } }),
      online: false,
    });
    expect(screen.getByText("gpt-4o")).toBeInTheDocument();
    expect(screen.getByText("3h ago")).toBeInTheDocument();
  });
});

describe("NameStep", () => {
  it("takes at most 50 characters and will not continue with blanks", async () => {
    const onNext = vi.fn();
    const onChange = vi.fn();
    const { rerender } = render(<NameStep name="" onChange={onChange} onNext={onNext} />);
    const input = screen.getByLabelText("Agent name");
    expect(input).toHaveFocus();
    expect(input).toHaveAttribute("maxLength", "50");
    rerender(<NameStep name="   " onChange={onChange} onNext={onNext} />);
    expect(screen.getByRole("button", { name: "Continue" })).toBeDisabled();
    await userEvent.type(input, "{Enter}");
    expect(onNext).not.toHaveBeenCalled();
    rerender(<NameStep name={"x".repeat(50)} onChange={onChange} onNext={onNext} />);
    expect(screen.getByText("50/50")).toBeInTheDocument();
    await userEvent.type(input, "{Enter}");
    expect(onNext).toHaveBeenCalledTimes(1);
  });
});

describe("HostingStep size cards", () => {
  const entitlement: ManagedAgentEntitlement = {
    includedManagedAgents: { small: 2, medium: 0, large: 0 },
    overageUsd: { small: 29, medium: 59, large: 119 },
    hasActivePlatformSub: true,
  };
  const renderStep = (small: number, discount: { percentOff: number; name: string | null } | null = null) =>
    render(
      <HostingStep
        runtime="halvard"
        hostingType="managed"
        instanceType="small"
        onChange={() => {}}
        onNext={() => {}}
        onBack={() => {}}
        plans={[]}
        plansLoading={false}
        entitlement={entitlement}
        managedCounts={{ small, medium: 0, large: 0 }}
        discount={discount}
      />,
    );
  const smallCard = () => screen.getByRole("button", { name: /^Small/ });

  it.each([
    [1, null, "2 of 2 small included"],
    [2, null, "Overage — $29/mo"],
    [2, { percentOff: 50, name: null }, "Overage — $29 $14.50/mo"],
  ])("with %s small agents (discount %j) the small card reads %s", (small, discount, text) => {
    renderStep(small, discount);
    expect(within(smallCard()).getByText((_, el) => el?.textContent === text && el.tagName === "SPAN")).toBeInTheDocument();
  });

  it("offers only the two runtimes", () => {
    renderStep(0);
    expect(screen.getByRole("button", { name: /^Halvard/ })).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByRole("button", { name: /^Hermes/ })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: /Mirvane/i })).toBeNull();
  });
});
