// A page holding work the user has not saved holds its window's close. The
// host then sends the page "close-requested" ("close" for the window's close
// button, "quit" for the tray's Quit) instead of closing, and the page goes
// on with it itself once the user lets the work go.
import { currentWindowLabel, invoke, isDesktopHost, listenOwnWindow } from "./ipc";

export type CloseRequest = "close" | "quit";

/** What the host asked about, once the user let the work go. */
async function goOn(request: CloseRequest): Promise<void> {
  if (request === "quit") await invoke("plugin:process|exit", { code: 0 });
  else await invoke("plugin:window|close", { label: currentWindowLabel() });
}

/**
 * Holds the window's close and the program's Quit until `letGo` resolves
 * true; the returned function lets them go again. Outside the host there is
 * nothing to hold.
 */
export function holdWindowClose(letGo: (request: CloseRequest) => Promise<boolean>): () => void {
  if (!isDesktopHost()) return () => undefined;
  const listening = listenOwnWindow<unknown>("close-requested", (event) => {
    const request: CloseRequest = event.payload === "quit" ? "quit" : "close";
    void letGo(request)
      .then((go) => (go ? goOn(request) : undefined))
      .catch((error: unknown) => console.warn("[native] could not go on closing", error));
  });
  listening.catch((error: unknown) => console.warn("[native] failed to hold the window's close", error));
  return () => {
    void listening.then((unlisten) => unlisten()).catch(() => undefined);
  };
}
