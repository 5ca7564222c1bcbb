import { createServer, type Server } from "node:http";
import { networkInterfaces } from "node:os";
import { afterAll, beforeAll, expect, it } from "vitest";
import { useWebUi } from "./harness";

const web = useWebUi();

// A server on every address of this machine: reachable through its outward
// address unless the browser keeps to loopback.
let server: Server;
let outward = "";
beforeAll(async () => {
  server = createServer((_, res) => res.end("here"));
  await new Promise<void>((done) => server.listen(0, "0.0.0.0", done));
  const port = (server.address() as { port: number }).port;
  const address = Object.values(networkInterfaces())
    .flat()
    .find((a) => a && a.family === "IPv4" && !a.internal)?.address;
  outward = address ? `http://${address}:${port}/` : "";
});
afterAll(() => new Promise<void>((done) => server.close(() => done())));

it("a page of the test browser reaches loopback and nothing outside it", async () => {
  await web.withPage({}, async (page) => {
    await page.goto(web.origin + "/sign-in");
    const urls = [web.origin + "/", "http://example.com/", "https://example.com/", ...(outward ? [outward] : [])];
    const outcomes = await page.evaluate(async (urls) => {
      const reach = (url: string) =>
        fetch(url, { mode: "no-cors" }).then(
          () => "answered",
          () => "failed",
        );
      const socket = new Promise<string>((done) => {
        const ws = new WebSocket("ws://example.com/");
        ws.onopen = () => done("answered");
        ws.onerror = () => done("failed");
      });
      return [...(await Promise.all(urls.map(reach))), await socket];
    }, urls);
    expect(outcomes).toEqual(["answered", ...urls.slice(1).map(() => "failed"), "failed"]);
  });
});
