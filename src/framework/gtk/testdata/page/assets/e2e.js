// Checks the host from inside its real web engine. Each check prints one line
// "E2E <name> ok|fail <detail>" to the console (which the host under test
// sends to standard output); "E2E DONE" ends the run. An answer is awaited
// however long a busy machine takes to give it: a page that never gets one
// never prints its last line, and the test's own time limit reports where it
// stopped.
const ACL = (key) => `Command ${key} not allowed by ACL`;
const NOT_THE_PAGE = "invalid IPC message: not from the page of this window";

function report(name, ok, detail = "") {
  console.log(`E2E ${name} ${ok ? "ok" : "fail"} ${detail}`.trim());
  const item = document.createElement("li");
  item.textContent = `${name}: ${ok ? "ok" : "FAIL"} ${detail}`;
  if (!ok) item.className = "fail";
  document.getElementById("results").appendChild(item);
}

async function check(name, body) {
  try {
    const [ok, detail] = await body();
    report(name, ok, detail);
  } catch (e) {
    report(name, false, `threw ${e}`);
  }
}

const rejection = (promise) => promise.then((v) => `resolved ${JSON.stringify(v)}`, (e) => e);

const ipc = window.__ZELM_IPC__;
// Straight to the message handler, past the bridge: the host's answer is the
// text its reply rejects with.
const postRaw = (handler, message) => handler.postMessage(message).then(undefined, (e) => e.message);

await check("inline-hashed-script", async () => [window.__inlineRan === true, ""]);

await check("inline-unlisted-script-refused", async () => {
  const violation = new Promise((resolve) => document.addEventListener("securitypolicyviolation", resolve, { once: true }));
  const script = document.createElement("script");
  script.textContent = "window.__unlistedRan = true;";
  document.head.appendChild(script);
  const event = await violation;
  return [window.__unlistedRan === undefined && event.violatedDirective.startsWith("script-src"), event.violatedDirective];
});

await check("ipc-global", async () => [
  typeof ipc === "object" && ipc.metadata.currentWindow.label === "main" && Object.isFrozen(ipc),
  ipc ? ipc.metadata.currentWindow.label : "missing",
]);

await check("allowed-command", async () => {
  const value = await ipc.invoke("plugin:window|show");
  return [value === null, JSON.stringify(value)];
});

await check("refused-command", async () => {
  const error = await rejection(ipc.invoke("plugin:window|set_title", { value: "x" }));
  return [error === ACL("plugin:window|set_title"), error];
});

await check("iframe-refused", async () => {
  const frame = document.createElement("iframe");
  document.body.appendChild(frame);
  const inner = frame.contentWindow;
  const handler = inner.webkit && inner.webkit.messageHandlers.zelm;
  if (inner.__ZELM_IPC__ !== undefined || !handler) return [false, "frame has the IPC global"];
  const message = JSON.stringify({ token: "guessed", id: 1, cmd: "plugin:window|show", args: {} });
  const answer = JSON.parse(await postRaw(handler, message));
  return [answer.ok === false && answer.error === NOT_THE_PAGE, answer.error];
});

await check("malformed-message-answered", async () => {
  const handler = window.webkit.messageHandlers.zelm;
  const answers = await Promise.all(["{{", JSON.stringify({ cmd: 5 })].map((m) => postRaw(handler, m)));
  const errors = answers.map((text) => JSON.parse(text).error);
  return [errors.every((e) => e === NOT_THE_PAGE), errors.join(" / ")];
});

const click = (href, target) => {
  const link = document.createElement("a");
  link.href = href;
  if (target) link.target = target;
  link.textContent = href;
  document.body.appendChild(link);
  link.click();
  link.remove();
};
const settle = () => new Promise((resolve) => setTimeout(resolve, 700));

// However the page asks for it, an empty page never replaces the app.
const stillTheApp = async (name, navigate) => {
  await check(name, async () => {
    navigate();
    await settle();
    const value = await ipc.invoke("plugin:window|show");
    return [location.protocol === "zelm-app:" && value === null, location.href];
  });
};
const topNavigations = Object.entries({
  link: (url) => click(url),
  location: (url) => {
    location.href = url;
  },
  assign: (url) => location.assign(url),
  "meta-refresh": (url) => {
    const refresh = document.createElement("meta");
    refresh.httpEquiv = "refresh";
    refresh.content = `0;url=${url}`;
    document.head.appendChild(refresh);
  },
  // A post keeps the address as it is; a get would add a "?".
  form: (url) => {
    const form = document.createElement("form");
    form.method = "post";
    form.action = url;
    document.body.appendChild(form);
    form.submit();
    form.remove();
  },
  "window-open-top": (url) => window.open(url, "_top"),
});

// An inline document can reach the window's top before the host can tell it
// from a frame's, and then the app's page comes back in its place, running
// this script anew. These checks run last: the step under way is kept in
// session storage, and the script that comes back reports it and goes on.
const LEAVING = "e2e-leaving-step";
async function srcdocStepEnded(step, how) {
  await check(`srcdoc-by-${topNavigations[step][0]}`, async () => {
    const value = await ipc.invoke("plugin:window|show");
    return [location.protocol === "zelm-app:" && value === null, `${location.href} ${how}`];
  });
}
async function srcdocChecks(from) {
  for (let step = from; step < topNavigations.length; step++) {
    sessionStorage.setItem(LEAVING, String(step));
    const leaving = new Promise((resolve) => window.addEventListener("pagehide", () => resolve(true), { once: true }));
    topNavigations[step][1]("about:srcdoc");
    // A page that goes waits here for the one that takes its place.
    if (await Promise.race([leaving, new Promise((resolve) => setTimeout(resolve, 2000, false))])) {
      await new Promise(() => {});
    }
    await srcdocStepEnded(step, "stayed");
  }
  sessionStorage.removeItem(LEAVING);
}
if (sessionStorage.getItem(LEAVING) !== null) {
  const step = Number(sessionStorage.getItem(LEAVING));
  await srcdocStepEnded(step, "came back");
  await srcdocChecks(step + 1);
  console.log("E2E DONE");
  await new Promise(() => {});
}

// The host side of these (what reached the system's opener) is checked by
// the script that runs the host.
await check("links-leave-the-window", async () => {
  click("https://example.com/e2e-blank", "_blank");
  click("javascript:console.log('E2E javascript-link-ran')", "_blank");
  click("https://example.com/e2e-same-window");
  click("zelm-unknown:e2e");
  await settle();
  return [document.getElementById("results") !== null && location.protocol === "zelm-app:", location.href];
});

await check("uncommitted-load-keeps-ipc", async () => {
  location.href = "https://e2e.invalid/never-commits";
  await settle();
  const value = await ipc.invoke("plugin:window|show");
  return [value === null, JSON.stringify(value)];
});

for (const [way, navigate] of topNavigations) {
  await stillTheApp(`blank-by-${way}`, () => navigate("about:blank"));
}

// A frame of the page, once its first document has loaded.
async function loadedFrame(setSource) {
  const frame = document.createElement("iframe");
  const loaded = new Promise((resolve) => frame.addEventListener("load", resolve, { once: true }));
  setSource(frame);
  document.body.appendChild(frame);
  await loaded;
  return frame;
}

await check("blank-frame-loads", async () => {
  const frame = await loadedFrame((f) => {
    f.src = "about:blank";
  });
  frame.contentDocument.body.textContent = "written";
  const text = frame.contentDocument.body.textContent;
  frame.remove();
  return [text === "written", text];
});

await check("srcdoc-frame-loads", async () => {
  const frame = await loadedFrame((f) => {
    f.srcdoc = "<p>inline</p>";
  });
  const text = frame.contentDocument.body.textContent;
  frame.remove();
  return [text === "inline", text];
});

// A message far above the limit is refused before its text is read, and a
// call right behind it is still answered. How long that call waits is a
// figure of tools/bench/run.sh.
await check("oversized-message-refused", async () => {
  const huge = postRaw(window.webkit.messageHandlers.zelm, "x".repeat(20 * 1024 * 1024));
  const behind = await ipc.invoke("plugin:window|show");
  const answer = JSON.parse(await huge);
  return [answer.error === "invalid IPC message: message larger than 4 MiB (refused unread)" && behind === null, answer.error];
});

// Under the limit in characters but over it in UTF-8 bytes: only the text
// read out of the engine shows its size.
await check("oversized-text-refused", async () => {
  const text = postRaw(window.webkit.messageHandlers.zelm, "\u00e9".repeat(3 * 1024 * 1024));
  const answer = JSON.parse(await text);
  return [answer.error === "invalid IPC message: message larger than 4 MiB", answer.error];
});

await check("host-event", async () => {
  let heard;
  const arrived = new Promise((resolve) => {
    heard = ipc.transformCallback((message) => resolve(message));
  });
  await ipc.invoke("plugin:event|listen", { event: "e2e-ping", target: { kind: "Any" }, handler: heard });
  await ipc.invoke("plugin:event|emit", { event: "e2e-ping", payload: { n: 1 } });
  const message = await arrived;
  return [message.event === "e2e-ping" && message.payload.n === 1, JSON.stringify(message)];
});

// Whether the image rule lets the engine ask for an image: a refusal shows as
// a policy violation at once; an image it lets through may still fail to load
// (there is no network here), which is not a refusal.
function imageRefusal(src) {
  const host = new URL(src).host;
  return new Promise((resolve) => {
    const onViolation = (event) => {
      if (!event.blockedURI.includes(host)) return;
      document.removeEventListener("securitypolicyviolation", onViolation);
      resolve(event.violatedDirective);
    };
    document.addEventListener("securitypolicyviolation", onViolation);
    const preview = document.createElement("img");
    preview.alt = "attachment preview";
    preview.width = 64;
    preview.height = 64;
    preview.src = src;
    document.body.appendChild(preview);
    setTimeout(() => {
      document.removeEventListener("securitypolicyviolation", onViolation);
      resolve(null);
    }, 1500);
  });
}

// A presigned attachment URL under the product's objectStoreOrigin setting.
await check("object-store-image-allowed", async () => {
  const refused = await imageRefusal("https://zelm-uploads.s3.us-east-1.amazonaws.com/attachments/chart.png?X-Amz-Signature=e2e");
  return [refused === null, refused ?? "no violation"];
});

await check("foreign-image-refused", async () => {
  const refused = await imageRefusal("https://images.example.invalid/tracker.png");
  return [refused !== null && refused.startsWith("img-src"), refused ?? "no violation"];
});

await check("local-storage", async () => {
  const previous = localStorage.getItem("e2e-runs");
  localStorage.setItem("e2e-runs", String(Number(previous || 0) + 1));
  return [true, `previous=${previous}`];
});

await check("geometry", async () => {
  const size = await ipc.invoke("plugin:window|inner_size");
  const position = await ipc.invoke("plugin:window|outer_position");
  return [true, `size=${size.width}x${size.height} position=${position.x},${position.y}`];
});

// A page opens a web page in a new window only on the user's click, and it
// opens in the system browser; the runner clicks when asked to.
await check("window-open-on-click", async () => {
  const unasked = window.open("https://example.com/e2e-open-unasked");
  const button = document.createElement("button");
  button.textContent = "Open the web page";
  button.style.cssText = "position:fixed;inset:0;width:100%;height:100%;opacity:0.3";
  const clicked = new Promise((resolve) => {
    button.addEventListener("click", () => resolve(window.open("https://example.com/e2e-open-clicked")), { once: true });
  });
  document.body.appendChild(button);
  console.log("E2E click-wanted");
  const opened = await clicked;
  button.remove();
  return [unasked === null && opened === null, "no window in the app"];
});

await srcdocChecks(0);
console.log("E2E DONE");
