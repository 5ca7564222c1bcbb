import {
  cloneElement,
  isValidElement,
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type ReactElement,
  type ReactNode,
  type Ref,
  type SyntheticEvent,
} from "react";
import { createPortal } from "react-dom";
import { placeTooltip, type TooltipSide } from "./tooltipPlacement";

export interface TooltipProps {
  content: ReactNode;
  children: ReactNode;
  side?: TooltipSide;
  delay?: number;
  disabled?: boolean;
}

const TOUCH_HOLD_MS = 500;

type ChildProps = Record<string, unknown> & { ref?: Ref<HTMLElement>; "aria-describedby"?: string };

function assignRef<T>(ref: Ref<T> | undefined, value: T | null) {
  if (typeof ref === "function") ref(value);
  else if (ref) (ref as { current: T | null }).current = value;
}

export function Tooltip({ content, children, side = "top", delay = 200, disabled = false }: TooltipProps) {
  const id = "tooltip-" + useId().replace(/:/g, "");
  const [visible, setVisible] = useState(false);
  const [position, setPosition] = useState<{ top: number; left: number } | null>(null);
  const triggerRef = useRef<HTMLElement | null>(null);
  const tipRef = useRef<HTMLDivElement | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const empty = content === null || content === undefined || content === "" || content === false;
  const canShow = !disabled && !empty;

  const cancelTimer = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  const show = useCallback(() => {
    if (canShow) setVisible(true);
  }, [canShow]);
  const hide = useCallback(() => {
    cancelTimer();
    setVisible(false);
    setPosition(null);
  }, []);
  const showAfter = (ms: number) => {
    cancelTimer();
    if (canShow) timer.current = setTimeout(show, ms);
  };

  useEffect(() => () => cancelTimer(), []);
  useEffect(() => {
    if (!canShow) hide();
  }, [canShow, hide]);

  const place = useCallback(() => {
    const trigger = triggerRef.current;
    const tip = tipRef.current;
    if (!trigger || !tip) return;
    const t = trigger.getBoundingClientRect();
    const { top, left } = placeTooltip(
      { top: t.top, left: t.left, width: t.width, height: t.height },
      { width: tip.offsetWidth, height: tip.offsetHeight },
      { width: window.innerWidth, height: window.innerHeight },
      side,
    );
    setPosition({ top, left });
  }, [side]);

  useLayoutEffect(() => {
    if (!visible) return;
    place();
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
    };
  }, [visible, place]);

  useEffect(() => {
    if (!visible) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") hide();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, [visible, hide]);

  if (!isValidElement(children)) return <>{children}</>;
  const child = children as ReactElement<ChildProps>;
  const own = child.props;

  // The child's own handler runs first, then ours.
  const chain =
    (name: string, ours: (event: SyntheticEvent) => void) =>
    (event: SyntheticEvent) => {
      (own[name] as ((e: SyntheticEvent) => void) | undefined)?.(event);
      ours(event);
    };

  const describedBy = visible ? [own["aria-describedby"], id].filter(Boolean).join(" ") : own["aria-describedby"];

  const trigger = cloneElement(child, {
    ref: (node: HTMLElement | null) => {
      triggerRef.current = node;
      assignRef(own.ref, node);
    },
    "aria-describedby": describedBy,
    onMouseEnter: chain("onMouseEnter", () => showAfter(delay)),
    onMouseLeave: chain("onMouseLeave", hide),
    onFocus: chain("onFocus", () => {
      cancelTimer();
      show();
    }),
    onBlur: chain("onBlur", hide),
    onTouchStart: chain("onTouchStart", () => showAfter(TOUCH_HOLD_MS)),
    onTouchEnd: chain("onTouchEnd", hide),
    onTouchCancel: chain("onTouchCancel", hide),
    onClick: chain("onClick", hide),
  });

  return (
    <>
      {trigger}
      {visible &&
        createPortal(
          <div
            ref={tipRef}
            id={id}
            role="tooltip"
            className="pointer-events-none fixed z-[60] max-w-[240px] rounded-md border border-border bg-surface-elevated px-2 py-1 text-xs text-text-primary shadow-popover"
            style={{
              top: position?.top ?? 0,
              left: position?.left ?? 0,
              visibility: position ? "visible" : "hidden",
            }}
          >
            {content}
          </div>,
          document.body,
        )}
    </>
  );
}
