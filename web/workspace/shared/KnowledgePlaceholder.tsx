/** Holds the Knowledge tab's place until the knowledge panel is mounted there. */
export function KnowledgePlaceholder() {
  return <p className="py-8 text-sm text-text-secondary">Knowledge</p>;
}
