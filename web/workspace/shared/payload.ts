/** Name and description as the platform takes them: trimmed, a blank description left out. */
export function nameAndDescription(name: string, description: string): { name: string; description?: string } {
  const trimmed = description.trim();
  return trimmed ? { name: name.trim(), description: trimmed } : { name: name.trim() };
}
