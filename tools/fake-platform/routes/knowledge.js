// The knowledge profile and facts of the organisation, a team or a project.
// Documents live in scope-files.js.

import { ok, fail } from "../lib/router.js";
import { daysAgo, newId, notFound, nowIso } from "./shared/records.js";
import { forEachScope } from "./shared/scopes.js";

function seedProfiles() {
  return {
    org: {
      about: "# Zelm Labs\n\nWe build agents that work alongside small teams.",
      description: "Agents for small teams",
      links: [{ label: "Website", url: "https://zelm.example" }],
    },
    "project:proj_desktop": {
      about: "The desktop client: a native host around the web UI.\n\n- Windows and Linux builds\n- Signed installers",
      description: "Desktop app for the platform",
      links: [{ label: "Release board", url: "https://zelm.example/desktop/releases" }],
    },
    "team:team_growth": { about: "", description: "Brings new teams to Zelm", links: [] },
    "team:team_eng": { about: "Engineering owns the desktop and platform.", description: "Builds and runs the product", links: [] },
  };
}

function seedFacts() {
  const fact = (text, sourceType, days) => ({ factId: newId("fact"), text, sourceType, createdAt: daysAgo(days) });
  return {
    org: [fact("The fiscal year ends on 30 June.", "user", 40), fact("Support hours are 9:00-17:00 AEST.", "agent", 3)],
    "team:team_eng": [fact("Releases go out on Tuesdays.", "user", 10)],
    "project:proj_desktop": [fact("The beta targets Windows 11.", "agent", 2)],
  };
}

export function register(router, state) {
  state.define("knowledgeProfiles", seedProfiles, { empty: () => ({}) });
  state.define("knowledgeFacts", seedFacts, { empty: () => ({}) });

  const factsOf = (scopeKey) => (state.get("knowledgeFacts")[scopeKey] ??= []);

  forEachScope(state, (prefix, wrap) => {
    router.get(`${prefix}/profile`, wrap((scopeKey) =>
      ok(state.get("knowledgeProfiles")[scopeKey] ?? { about: "", description: "", links: [] }),
    ));
    router.put(`${prefix}/profile`, wrap((scopeKey, { body }) => {
      if (typeof body !== "object" || body === null) return fail(400, "A profile is required");
      const profile = { about: body.about ?? "", description: body.description ?? "", links: Array.isArray(body.links) ? body.links : [] };
      state.get("knowledgeProfiles")[scopeKey] = profile;
      return ok(profile);
    }));

    router.get(`${prefix}/facts`, wrap((scopeKey) => ok({ facts: factsOf(scopeKey), cursor: null })));
    router.post(`${prefix}/facts`, wrap((scopeKey, { body }) => {
      if (!body?.text || !String(body.text).trim()) return fail(400, "Fact text is required");
      const fact = { factId: newId("fact"), text: String(body.text).trim(), sourceType: "user", createdAt: nowIso() };
      factsOf(scopeKey).push(fact);
      return ok(fact, 201);
    }));
    router.put(`${prefix}/facts/:factId`, wrap((scopeKey, { params, body }) => {
      const fact = factsOf(scopeKey).find((f) => f.factId === params.factId);
      if (!fact) return notFound("Fact");
      if (!body?.text || !String(body.text).trim()) return fail(400, "Fact text is required");
      fact.text = String(body.text).trim();
      return ok(fact);
    }));
    router.delete(`${prefix}/facts/:factId`, wrap((scopeKey, { params }) => {
      const facts = factsOf(scopeKey);
      const index = facts.findIndex((f) => f.factId === params.factId);
      if (index < 0) return notFound("Fact");
      facts.splice(index, 1);
      return ok({ deleted: true });
    }));
  });
}
