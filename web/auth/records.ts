// The auth service's organisations and memberships, read like the platform's
// records: one that cannot be read is left out, so no screen meets a name that
// is no text or an organisation without an id.
import { z } from "zod";
import type { AuthMembership, AuthOrganization } from "./types";

// Unknown members are dropped rather than copied: the service's objects carry many.
const OrganizationSchema = z.object({
  id: z.string().min(1),
  name: z.string(),
  hasImage: z.boolean().catch(false),
  imageUrl: z.string().catch(""),
});

const MembershipSchema = z.object({ organization: OrganizationSchema, role: z.string() });

/** The organisation, or null when it cannot be read (as if none were active). */
export function readOrganization(raw: unknown): AuthOrganization | null {
  const parsed = OrganizationSchema.safeParse(raw);
  return parsed.success ? parsed.data : null;
}

/** The memberships that read, in their order. */
export function readMemberships(raws: readonly unknown[]): AuthMembership[] {
  return raws.flatMap((raw) => {
    const parsed = MembershipSchema.safeParse(raw);
    return parsed.success ? [parsed.data] : [];
  });
}
