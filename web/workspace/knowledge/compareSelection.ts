/**
 * The revisions picked for comparison after a click on `id`: a picked one is
 * dropped; a third pick pushes out the earliest, so the two latest picks stay.
 */
export function toggleCompare(selected: readonly string[], id: string): string[] {
  if (selected.includes(id)) return selected.filter((s) => s !== id);
  return selected.length < 2 ? [...selected, id] : [selected[1], id];
}
