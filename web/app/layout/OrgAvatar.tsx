import { User } from "lucide-react";

export function OrgAvatar({
  name,
  imageUrl,
  size = 28,
  personal = false,
}: {
  name: string;
  imageUrl?: string;
  size?: number;
  personal?: boolean;
}) {
  const box = { width: size, height: size };
  if (personal) {
    return (
      <span style={box} className="flex shrink-0 items-center justify-center rounded-md bg-bg-tertiary text-text-secondary">
        <User size={size / 2} />
      </span>
    );
  }
  if (imageUrl) return <img src={imageUrl} alt="" style={box} className="shrink-0 rounded-md object-cover" />;
  return (
    <span style={box} className="flex shrink-0 items-center justify-center rounded-md bg-bg-tertiary text-xs font-bold text-text-primary">
      {(name[0] ?? "?").toUpperCase()}
    </span>
  );
}
