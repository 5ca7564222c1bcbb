// What the pages read of the platform's team and project answers. Each record
// is checked on arrival: a list drops the records it cannot read instead of
// failing the whole screen, a single record that cannot be read fails its query.
import { z } from "zod";
import { answerForId, defineListAnswer, defineRecordAnswer } from "../api";

const text = z.string();
const optionalText = z.string().nullish();
const count = z.number().int().nonnegative().nullish();

export const TeamRecord = z.object({
  teamId: text.min(1),
  name: text,
  description: optionalText,
  memberCount: count,
  subTeamCount: count,
  createdAt: optionalText,
});
export type TeamRecord = z.infer<typeof TeamRecord>;

export const ProjectRecord = z.object({
  projectId: text.min(1),
  name: text,
  description: optionalText,
  status: text,
  memberCount: count,
  teamCount: count,
  subProjectCount: count,
  createdAt: optionalText,
});
export type ProjectRecord = z.infer<typeof ProjectRecord>;

export const MemberRecord = z.object({ memberId: text.min(1), memberType: text, role: text.nullish() });
export type MemberRecord = z.infer<typeof MemberRecord>;

export const TeamAncestor = z.object({ teamId: text.min(1), name: text });
export type TeamAncestor = z.infer<typeof TeamAncestor>;

export const ProjectAncestor = z.object({ projectId: text.min(1), name: text });
export type ProjectAncestor = z.infer<typeof ProjectAncestor>;

export const ProjectAssignment = z.object({ projectId: text.min(1), assignedAt: optionalText });
export type ProjectAssignment = z.infer<typeof ProjectAssignment>;

export const TeamAssignment = z.object({ teamId: text.min(1), assignedAt: optionalText });
export type TeamAssignment = z.infer<typeof TeamAssignment>;

export const GoalRecord = z.object({ goalId: text.min(1), title: text, description: optionalText, status: text });
export type GoalRecord = z.infer<typeof GoalRecord>;

export const SharedFile = z.object({ fileName: text, filePath: text.min(1), size: z.number().nonnegative().nullish() });
export type SharedFile = z.infer<typeof SharedFile>;

const team = defineRecordAnswer("workspace.team", TeamRecord, "a team");
const project = defineRecordAnswer("workspace.project", ProjectRecord, "a project");

// One answer per query; the team and project hooks read through these.
export const answers = {
  teams: defineListAnswer("workspace.teams", TeamRecord, "teams", "teams"),
  team,
  /** The team `teamId` names: another team's record fails its page's query. */
  teamFor: (teamId: string) => answerForId(team, teamId, (record) => record.teamId, "team"),
  teamMembers: defineListAnswer("workspace.teamMembers", MemberRecord, "members", "members"),
  teamAncestors: defineListAnswer("workspace.teamAncestors", TeamAncestor, "ancestors", "teams"),
  teamProjects: defineListAnswer("workspace.teamProjects", ProjectAssignment, "projects", "projects"),
  projects: defineListAnswer("workspace.projects", ProjectRecord, "projects", "projects"),
  project,
  /** The project `projectId` names: another project's record fails its page's query. */
  projectFor: (projectId: string) => answerForId(project, projectId, (record) => record.projectId, "project"),
  projectMembers: defineListAnswer("workspace.projectMembers", MemberRecord, "members", "members"),
  projectTeams: defineListAnswer("workspace.projectTeams", TeamAssignment, "teams", "teams"),
  projectGoals: defineListAnswer("workspace.projectGoals", GoalRecord, "goals", "goals"),
  projectAncestors: defineListAnswer("workspace.projectAncestors", ProjectAncestor, "ancestors", "projects"),
  sharedFiles: defineListAnswer("workspace.sharedFiles", SharedFile, "files", "files"),
};
