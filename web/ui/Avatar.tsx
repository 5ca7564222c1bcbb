import { useState } from "react";
import { avatarColor } from "./avatarColor";
import { cn } from "./cn";

export type AvatarSize = "sm" | "md" | "lg" | "xl";
export const AVATAR_SIZES: Record<AvatarSize, number> = { sm: 32, md: 40, lg: 48, xl: 112 };

export interface AvatarProps {
  name: string;
  avatarUrl?: string | null;
  size?: AvatarSize;
  online?: boolean;
  className?: string;
}

export function Avatar({ name, avatarUrl, size = "md", online, className }: AvatarProps) {
  const px = AVATAR_SIZES[size];
  // Loaded/failed belong to one URL: a new URL starts over.
  const [image, setImage] = useState<{ url: string; state: "loading" | "loaded" | "failed" } | null>(null);
  const state = image && image.url === avatarUrl ? image.state : "loading";
  const letter = (Array.from(name)[0] ?? "").toUpperCase();
  const dot = Math.max(10, Math.round(px * 0.28));

  return (
    <span
      className={cn("relative inline-flex shrink-0", className)}
      style={{ width: px, height: px }}
      data-testid="avatar"
    >
      <span
        className="flex h-full w-full items-center justify-center rounded-full font-bold text-white select-none"
        style={{ backgroundColor: avatarColor(name), fontSize: Math.round(px * 0.42) }}
        aria-hidden={avatarUrl && state === "loaded" ? true : undefined}
      >
        {letter}
      </span>
      {avatarUrl && state !== "failed" && (
        <img
          src={avatarUrl}
          alt={name}
          loading="lazy"
          onLoad={() => setImage({ url: avatarUrl, state: "loaded" })}
          onError={() => setImage({ url: avatarUrl, state: "failed" })}
          className={cn(
            "absolute inset-0 h-full w-full rounded-full object-cover transition-opacity duration-200",
            state === "loaded" ? "opacity-100" : "opacity-0",
          )}
        />
      )}
      {online !== undefined && (
        <span
          data-testid="avatar-presence"
          data-online={online}
          className={cn(
            "absolute right-0 bottom-0 rounded-full border-2 border-bg-primary",
            online ? "bg-emerald-400 shadow-[0_0_6px_rgba(52,211,153,0.6)]" : "bg-neutral-500",
          )}
          style={{ width: dot, height: dot }}
        />
      )}
    </span>
  );
}
