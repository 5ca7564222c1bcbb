import { useState, type FormEvent } from "react";
import { Button, Card, Input, ErrorMessage } from "../../ui";
import { nameAndDescription } from "./payload";

/** Name and description of a team or project; the fields are filled once, from the record first shown. */
export function DetailsCard({
  title,
  record,
  saving,
  error,
  onSave,
}: {
  title: string;
  record: { name: string; description?: string | null };
  saving: boolean;
  error?: string | null;
  onSave: (body: { name: string; description?: string }) => void;
}) {
  const [name, setName] = useState(record.name);
  const [description, setDescription] = useState(record.description ?? "");
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (name.trim() && !saving) onSave(nameAndDescription(name, description));
  };
  return (
    <Card>
      <h2 className="mb-4 text-base font-semibold text-text-primary">{title}</h2>
      <form onSubmit={submit} className="flex flex-col gap-4">
        {error && <ErrorMessage variant="box">{error}</ErrorMessage>}
        <Input label="Name" value={name} onChange={(e) => setName(e.target.value)} />
        <Input label="Description" value={description} onChange={(e) => setDescription(e.target.value)} />
        <div>
          <Button type="submit" disabled={!name.trim()} loading={saving}>
            Save changes
          </Button>
        </div>
      </form>
    </Card>
  );
}
