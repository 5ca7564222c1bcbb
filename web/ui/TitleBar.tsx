import { useEffect, useState } from "react";

/**
 * Only macOS draws the window's title here (its own title bar is hidden);
 * elsewhere, and in a browser, the bar takes no space.
 */
export function TitleBar({ title }: { title: string }) {
  const [platform, setPlatform] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    import("../native/plugins/os")
      .then((os) => {
        const name = os.platform();
        if (live) setPlatform(name);
      })
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);

  if (platform !== "macos") return null;
  return (
    <div
      data-drag-region=""
      className="flex h-10 shrink-0 select-none items-center justify-center border-b border-border bg-bg-secondary pl-20"
    >
      <span data-drag-region="" className="text-xs text-text-muted">
        {title}
      </span>
    </div>
  );
}
