import { useEffect } from "react";
import { useNavigate } from "react-router";
import { currentWindowLabel, onNativeEventOf } from "../native";

/** The tray menu items named for a page, by the item id the host sends with "tray-click". */
const TRAY_PAGES = new Map([["settings", "/settings"]]);

/**
 * Opens the page a tray menu item is named for. The host has brought the main
 * window forward already; a popout window that hears the click stays as it is.
 */
export function TrayMenuPages(): null {
  const navigate = useNavigate();
  useEffect(
    () =>
      onNativeEventOf("tray-click", (event) => {
        if (currentWindowLabel() !== "main") return;
        const page = typeof event.target === "string" ? TRAY_PAGES.get(event.target) : undefined;
        if (page && window.location.pathname !== page) navigate(page);
      }),
    [navigate],
  );
  return null;
}
