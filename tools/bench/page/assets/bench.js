// Posts one script message as soon as it runs, then times 1,000 sequential
// calls: through the host's IPC global when there is one, else straight
// through the script message handler (the minimal program echoes them).
// Last, how much longer a call waits when a 20 MiB message went just before
// it (the host refuses that message unread).
const handler = window.webkit.messageHandlers.zelm;
const ipc = window.__ZELM_IPC__;

handler.postMessage(JSON.stringify({ id: 1, cmd: "plugin:app|version", args: {}, token: "" })).catch(() => {});
// Console output may reach the benchmark late, so the line carries the time.
console.log(`BENCH first-message-at ${Date.now()}`);

const call = ipc
  ? () => ipc.invoke("plugin:app|version")
  : (i) => handler.postMessage(JSON.stringify({ id: i, cmd: "plugin:app|version", args: {} }));

const started = performance.now();
for (let i = 0; i < 1000; i++) await call(i + 2);
const elapsed = performance.now() - started;
console.log(`BENCH ipc-1000-ms ${elapsed.toFixed(1)}`);
document.getElementById("status").textContent = `1,000 calls in ${elapsed.toFixed(1)} ms`;

const timed = async (i) => {
  const start = performance.now();
  await call(i).catch(() => {});
  return performance.now() - start;
};
const alone = [];
for (let i = 0; i < 5; i++) alone.push(await timed(2000 + i));
handler.postMessage("x".repeat(20 * 1024 * 1024)).catch(() => {});
const behind = await timed(3000);
const usual = alone.sort((a, b) => a - b)[2];
console.log(`BENCH after-20mib-extra-ms ${(behind - usual).toFixed(1)}`);
