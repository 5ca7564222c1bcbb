// A voice call inside the desktop host, reported line by line on the console
// ("E2E <name> <detail>", "E2E DONE" last) for the host's end-to-end test:
// the docked call against the platform stand-in, a frame of the app asking
// for the microphone, then a page of another origin, in a window of its own,
// asking for it.
import { createRoot } from "react-dom/client";

import { createWebviewWindow } from "../../../../native/plugins/windows";
import { VoiceCallPanel } from "../../VoiceCallPanel";

const params = new URLSearchParams(location.search);
const chatServiceUrl = `ws://127.0.0.1:${params.get("platform")}`;
const otherPage = params.get("other") ? `http://127.0.0.1:${params.get("other")}/index.html` : "";
const log = (line: string) => console.log(`E2E ${line}`);

const errorName = (promise: Promise<MediaStream>) =>
  promise.then(
    (stream) => {
      stream.getTracks().forEach((t) => t.stop());
      return "granted";
    },
    // The frame's DOMException comes from the frame's own realm: read its name, not its class.
    (error: unknown) => (error as { name?: string } | null)?.name ?? String(error),
  );

async function frameAsksForMicrophone(): Promise<string> {
  const frame = document.createElement("iframe");
  document.body.appendChild(frame);
  const devices = frame.contentWindow?.navigator.mediaDevices;
  if (!devices) return "no-media-devices";
  return errorName(devices.getUserMedia({ audio: true }));
}

const until = (test: () => boolean) =>
  new Promise<void>((resolve) => {
    const timer = setInterval(() => {
      if (!test()) return;
      clearInterval(timer);
      resolve();
    }, 100);
  });

async function run() {
  await until(() => (document.body.textContent ?? "").includes("Atlas · Listening…") || (document.body.textContent ?? "").includes("Call error"));
  log(`call ${(document.body.textContent ?? "").includes("Listening…") ? "listening" : `failed ${document.body.textContent}`}`);
  // Let frames flow for the stand-in to count.
  await new Promise((r) => setTimeout(r, 3000));
  log(`frame-microphone ${await frameAsksForMicrophone()}`);
  log("app-checks-done");
  // The app's own windows never leave its origin, so the foreign page gets a
  // window of its own, as an agent console does.
  if (!otherPage) log("DONE");
  else {
    await createWebviewWindow({ label: "console-other", url: otherPage, title: "Other", width: 400, height: 300, minWidth: 200, minHeight: 200 }).catch(
      (error: unknown) => log(`other-window ${String(error)}`),
    );
  }
}

createRoot(document.getElementById("root")!).render(
  <VoiceCallPanel
    agentName="Atlas"
    agentId="agt_atlas7k2m"
    chatServiceUrl={chatServiceUrl}
    getToken={async () => "tok"}
    sessionId={null}
    onEnd={(failed) => log(`call-ended ${failed ? "failed" : "normally"}`)}
  />,
);
void run();
