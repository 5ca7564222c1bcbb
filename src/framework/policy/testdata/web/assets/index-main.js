const root = document.getElementById("root");
if (!root) throw new Error("Root element not found");
root.innerHTML = '<main class="zelm-standin"><h1>Zelm</h1><p>The web UI is not part of this build.</p></main>';
export const loadOpener = () => import("./index-opener.js");
