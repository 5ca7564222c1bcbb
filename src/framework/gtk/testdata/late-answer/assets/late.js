// Leaves calls hanging (requests to a proxy that never answers), stays silent
// past the time after which the engine lets go of the JavaScript context it
// read them in, then cancels them, so that each is answered long after its
// message; then reloads and does it again. Prints "LATE <round> <answers>"
// per round and "LATE DONE" at the end.
const ROUNDS = 2;
const CALLS = 8;
// The engine drops its context after 10 s without a message.
const QUIET_MS = 12000;

const ipc = window.__ZELM_IPC__;
const round = Number(sessionStorage.getItem("late-round") || "1");

const rids = [];
const answers = [];
for (let i = 0; i < CALLS; i++) {
  const url = `https://api.zelm.ai/late/${round}/${i}`;
  const rid = await ipc.invoke("plugin:http|fetch", { clientConfig: { method: "GET", url, headers: [] } });
  rids.push(rid);
  answers.push(ipc.invoke("plugin:http|fetch_send", { rid }).then((head) => `answered ${head.status}`, (e) => String(e)));
}
// Garbage for the engine to collect while the calls wait.
let kept = [];
for (let i = 0; i < 2000; i++) kept.push({ text: `${i}`.repeat(64), list: new Array(32).fill(i) });
kept = null;
await new Promise((resolve) => setTimeout(resolve, QUIET_MS));

for (const rid of rids) await ipc.invoke("plugin:http|fetch_cancel", { rid });
const settled = await Promise.all(answers);
console.log(`LATE ${round} ${[...new Set(settled)].join(" / ")}`);
if (round < ROUNDS) {
  sessionStorage.setItem("late-round", String(round + 1));
  location.reload();
} else {
  console.log("LATE DONE");
}
