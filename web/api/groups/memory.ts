import type { ApiClient } from "../client";
import { path } from "./path";
import { optionalQuery, query } from "./query";
import { send } from "./send";

export interface MemorySearchOptions {
  limit?: number;
  topic?: string;
}

export interface TimelineEntry {
  id: string;
  topic?: string;
  tag?: string;
  /** Seconds since the epoch; absent when the platform sent none that reads. */
  timestamp?: number;
  text: string;
}

export interface MemoryStats {
  vectorCount: number;
  tripleCount: number;
}

export interface MemorySearchResult {
  facts: { subject: string; predicate: string; object: string; confidence: number }[];
  memories: TimelineEntry[];
}

/** How many memories a search asks for when the caller names no limit. */
const DEFAULT_SEARCH_LIMIT = 10;

export class MemoryApi {
  readonly prefix = "/memory";

  constructor(readonly client: ApiClient) {}

  getStats(agentId: string) {
    return send<MemoryStats>(this.client, path`/memory/agents/${agentId}/stats`);
  }

  getGraphData(agentId: string) {
    return send<unknown>(this.client, path`/memory/agents/${agentId}/graph`);
  }

  getTopicEmbeddingGraph(agentId: string, topic: string) {
    return send<unknown>(this.client, path`/memory/agents/${agentId}/graph/embedding`, {
      query: query({ topic: topic ?? "" }),
    });
  }

  search(agentId: string, searchText: string, options: MemorySearchOptions = {}) {
    return send<MemorySearchResult>(this.client, path`/memory/agents/${agentId}/search`, {
      method: "POST",
      json: { query: searchText, limit: options.limit ?? DEFAULT_SEARCH_LIMIT, topic: options.topic },
    });
  }

  getKnowledgeTriples(agentId: string, options: { subject?: string } = {}) {
    return send<unknown>(this.client, path`/memory/agents/${agentId}/knowledge`, {
      query: optionalQuery({ subject: options.subject }),
    });
  }

  deleteTriple(agentId: string, tripleId: string) {
    return send<unknown>(this.client, path`/memory/agents/${agentId}/knowledge/${tripleId}`, { method: "DELETE" });
  }

  getTimeline(agentId: string, options: { limit?: number; offset?: number } = {}) {
    return send<{ entries: TimelineEntry[] }>(this.client, path`/memory/agents/${agentId}/timeline`, {
      query: optionalQuery({ limit: options.limit, offset: options.offset }),
    });
  }

  deleteMemory(agentId: string, memoryId: string) {
    return send<unknown>(this.client, path`/memory/agents/${agentId}/memories/${memoryId}`, { method: "DELETE" });
  }

  editMemory(agentId: string, memoryId: string, patch: Record<string, unknown>) {
    return send<unknown>(this.client, path`/memory/agents/${agentId}/memories/${memoryId}`, {
      method: "PATCH",
      json: patch,
    });
  }
}
