import { act, render, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { ThemeProvider, useTheme } from "./ThemeProvider";
import { THEME_STORAGE_KEY } from "./themeChoice";

// jsdom has no matchMedia; this one lets a test flip the system preference.
function installSystemScheme(initiallyDark: boolean) {
  let dark = initiallyDark;
  const listeners = new Set<(e: MediaQueryListEvent) => void>();
  window.matchMedia = ((query: string) => ({
    get matches() {
      return query.includes("dark") ? dark : false;
    },
    media: query,
    addEventListener: (_: string, fn: (e: MediaQueryListEvent) => void) => listeners.add(fn),
    removeEventListener: (_: string, fn: (e: MediaQueryListEvent) => void) => listeners.delete(fn),
  })) as unknown as typeof window.matchMedia;
  return {
    set(nextDark: boolean) {
      dark = nextDark;
      act(() => listeners.forEach((fn) => fn({ matches: dark } as MediaQueryListEvent)));
    },
  };
}

function renderTheme() {
  return renderHook(() => useTheme(), { wrapper: ThemeProvider });
}

const press = (init: KeyboardEventInit) => {
  const event = new KeyboardEvent("keydown", { bubbles: true, cancelable: true, ...init });
  act(() => void window.dispatchEvent(event));
  return event;
};

beforeEach(() => document.documentElement.removeAttribute("data-theme"));
afterEach(() => localStorage.clear());

describe("theme resolution", () => {
  it.each([
    [null, true, "system", "dark"],
    [null, false, "system", "light"],
    ["system", true, "system", "dark"],
    ["system", false, "system", "light"],
    ["", false, "system", "light"],
    ["blue", true, "system", "dark"],
    ["dark", false, "dark", "dark"],
    ["light", true, "light", "light"],
  ])("stored %j with a dark system %s: choice %s, shows %s", (stored, systemDark, choice, resolved) => {
    if (stored !== null) localStorage.setItem(THEME_STORAGE_KEY, stored);
    installSystemScheme(systemDark);
    const { result } = renderTheme();
    expect(result.current.theme).toBe(choice);
    expect(result.current.resolvedTheme).toBe(resolved);
    expect(document.documentElement.getAttribute("data-theme")).toBe(resolved);
  });

  it("follows the system live while the choice is system, storing nothing", () => {
    const system = installSystemScheme(true);
    const { result } = renderTheme();
    system.set(false);
    expect(result.current.resolvedTheme).toBe("light");
    expect(document.documentElement.getAttribute("data-theme")).toBe("light");
    system.set(true);
    expect(result.current.resolvedTheme).toBe("dark");
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBeNull();
  });

  it("ignores the system once an explicit choice is made", () => {
    const system = installSystemScheme(true);
    const { result } = renderTheme();
    act(() => result.current.setTheme("dark"));
    system.set(false);
    expect(result.current.resolvedTheme).toBe("dark");
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe("dark");
  });
});

describe("theme toggle", () => {
  it("Ctrl+Shift+L from system-dark stores light, then dark", () => {
    installSystemScheme(true);
    const { result } = renderTheme();
    const first = press({ key: "L", ctrlKey: true, shiftKey: true });
    expect(first.defaultPrevented).toBe(true);
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe("light");
    expect(result.current.resolvedTheme).toBe("light");
    press({ key: "L", metaKey: true, shiftKey: true });
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe("dark");
    expect(document.documentElement.getAttribute("data-theme")).toBe("dark");
  });

  it.each([
    [{ key: "l", ctrlKey: true }],
    [{ key: "L", shiftKey: true }],
    [{ key: "K", ctrlKey: true, shiftKey: true }],
  ])("%j does nothing", (init) => {
    installSystemScheme(true);
    renderTheme();
    const event = press(init);
    expect(event.defaultPrevented).toBe(false);
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBeNull();
  });

  it("toggleTheme flips the shown theme", () => {
    installSystemScheme(false);
    const { result } = renderTheme();
    act(() => result.current.toggleTheme());
    expect(result.current.theme).toBe("dark");
  });
});

it("useTheme outside a provider throws", () => {
  const Probe = () => {
    useTheme();
    return null;
  };
  const quiet = console.error;
  console.error = () => undefined;
  try {
    expect(() => render(<Probe />)).toThrow("useTheme must be used within a ThemeProvider");
  } finally {
    console.error = quiet;
  }
});
