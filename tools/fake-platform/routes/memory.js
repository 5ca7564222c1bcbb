// An agent's memory: statistics, the timeline of memories, search over
// memories and facts, and deletion.

import { ok, fail } from "../lib/router.js";
import { notFound } from "./shared/records.js";

function seedMemory() {
  const now = Math.floor(Date.now() / 1000);
  const memory = (id, text, topic, tag, ageSeconds) => ({ id, text, topic, tag, timestamp: now - ageSeconds });
  return {
    agt_atlas7k2m: {
      memories: [
        memory("mem_01", "Maya prefers briefs under one page with sources at the end.", "preferences", "user", 90),
        memory("mem_02", "The Q3 market report is due on the 14th.", "deadlines", "task", 7200),
        memory("mem_03", "Competitor table lives in notes/competitors.md.", "files", "note", 3 * 86400),
        memory("mem_04", "Tom asked for weekly summaries on Fridays.", "preferences", "user", 10 * 86400),
      ],
      triples: [
        { subject: "Maya", predicate: "prefers", object: "short briefs", confidence: 0.92 },
        { subject: "Q3 market report", predicate: "due on", object: "the 14th", confidence: 0.81 },
      ],
    },
    agt_juniper3q: { memories: [], triples: [] },
  };
}

export function register(router, state) {
  state.define("memory", seedMemory, { empty: () => ({}) });

  const withMemory = (handler) => (ctx) => {
    const memory = state.get("memory")[ctx.params.agentId];
    return memory ? handler(memory, ctx) : notFound("Agent memory");
  };

  router.get("/memory/agents/:agentId/stats", withMemory((m) => ok({ vectorCount: m.memories.length, tripleCount: m.triples.length })));

  router.get("/memory/agents/:agentId/timeline", withMemory((m, { query }) => {
    const limit = Number(query.get("limit") ?? 50) || 50;
    const offset = Number(query.get("offset") ?? 0) || 0;
    const entries = [...m.memories].sort((a, b) => b.timestamp - a.timestamp).slice(offset, offset + limit);
    return ok({ entries, total: m.memories.length });
  }));

  router.post("/memory/agents/:agentId/search", withMemory((m, { body }) => {
    const words = String(body?.query ?? "").toLowerCase().split(/\s+/).filter(Boolean);
    if (words.length === 0) return fail(400, "query is required");
    const limit = Number.isInteger(body.limit) && body.limit >= 0 ? body.limit : 10;
    const matches = (text) => words.some((w) => text.toLowerCase().includes(w));
    const memories = m.memories.filter((x) => (!body.topic || x.topic === body.topic) && matches(x.text)).slice(0, limit);
    const facts = m.triples.filter((t) => matches(`${t.subject} ${t.predicate} ${t.object}`)).slice(0, limit);
    return ok({ facts, memories });
  }));

  router.delete("/memory/agents/:agentId/memories/:memoryId", withMemory((m, { params }) => {
    const index = m.memories.findIndex((x) => x.id === params.memoryId);
    if (index < 0) return notFound("Memory");
    m.memories.splice(index, 1);
    return ok({ deleted: true });
  }));
}
