import { MemoryBrowser } from "../../workspace";

export function MemorySection({ agentId }: { agentId: string }) {
  return (
    <section className="flex flex-col gap-3" aria-labelledby="memory-heading">
      <h2 id="memory-heading" className="text-lg font-semibold">
        Memory
      </h2>
      <MemoryBrowser agentId={agentId} />
    </section>
  );
}
