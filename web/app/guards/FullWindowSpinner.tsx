import { Spinner } from "../../ui/Spinner";

export function FullWindowSpinner() {
  return (
    <div className="flex h-screen w-full items-center justify-center text-text-muted" role="status" aria-label="Loading">
      <Spinner size={20} />
    </div>
  );
}
