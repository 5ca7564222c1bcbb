import { Link } from "react-router";
import { Card } from "../../ui";

export function NotFoundCard({ title, to, linkLabel }: { title: string; to: string; linkLabel: string }) {
  return (
    <Card className="flex flex-col items-start gap-3">
      <h1 className="text-lg font-semibold text-text-primary">{title}</h1>
      <Link to={to} className="text-sm font-medium text-accent hover:underline">
        {linkLabel}
      </Link>
    </Card>
  );
}
