// An agent's "Open Console" inside the desktop host, reported line by line on
// the console ("E2E <what> <detail>") for the host's end-to-end test. The
// button fills the window so the test can press it where it likes. The agent
// "127" under the console domain "0.0.1:<port>" puts the console page on
// https://127.0.0.1:<port>/, served by the test, without a name server.
import { useState } from "react";
import { createRoot } from "react-dom/client";

import { invoke } from "../../../../native/ipc";
import { openConsoleWindow } from "../../openConsoleWindow";

const port = new URLSearchParams(location.search).get("console") ?? "";
const log = (line: string) => console.log(`E2E ${line}`);

function OpenConsole() {
  const [presses, setPresses] = useState(0);
  const press = async () => {
    const n = presses + 1;
    setPresses(n);
    const outcome = await openConsoleWindow({
      agentId: "127",
      agentName: "Atlas",
      consoleDomain: `0.0.1:${port}`,
      getToken: async () => `tok+/=${n}`,
    });
    log(`press ${n} ${outcome}`);
    const labels = await invoke<string[]>("plugin:window|get_all_windows");
    log(`windows ${[...labels].sort().join(",")}`);
  };
  return (
    <button type="button" onClick={() => void press()} style={{ width: "100vw", height: "100vh", fontSize: 32 }}>
      Open Console
    </button>
  );
}

createRoot(document.getElementById("root")!).render(<OpenConsole />);
log("ready");
