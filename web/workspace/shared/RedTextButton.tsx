import { Button } from "../../ui";

/** The small red ghost button of a row's destructive action; `target` names the row for assistive technology. */
export function RedTextButton({ label, target, onClick }: { label: string; target: string; onClick: () => void }) {
  return (
    <Button variant="ghost" size="sm" className="text-danger!" aria-label={`${label} ${target}`} onClick={onClick}>
      {label}
    </Button>
  );
}
