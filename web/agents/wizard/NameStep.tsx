import { Button, Input } from "../../ui";
import { NAME_MAX_LENGTH } from "./rules";
import { StepFrame } from "./StepFrame";

export function NameStep({ name, onChange, onNext }: { name: string; onChange: (name: string) => void; onNext: () => void }) {
  const ready = name.trim() !== "";
  return (
    <StepFrame
      title="Name your agent"
      lead="Give your agent a name. You can change this later."
      footer={
        <>
          <span />
          <Button onClick={onNext} disabled={!ready}>
            Continue
          </Button>
        </>
      }
    >
      <div>
        <Input
          label="Agent name"
          placeholder="My Agent"
          autoFocus
          maxLength={NAME_MAX_LENGTH}
          value={name}
          onChange={(event) => onChange(event.target.value.slice(0, NAME_MAX_LENGTH))}
          onKeyDown={(event) => {
            if (event.key === "Enter" && ready) onNext();
          }}
        />
        <p className="mt-1 text-right text-xs text-text-secondary" aria-live="polite">
          {`${name.length}/${NAME_MAX_LENGTH}`}
        </p>
      </div>
    </StepFrame>
  );
}
