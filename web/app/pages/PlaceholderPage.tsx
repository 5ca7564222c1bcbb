import { PageHeader } from "../../ui/PageHeader";

/** A page whose screen is not built yet: its title, so navigation can be followed. */
export function PlaceholderPage({ title }: { title: string }) {
  return (
    <div className="p-8">
      <PageHeader as="h1" title={title} />
    </div>
  );
}
