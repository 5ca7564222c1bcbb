// Starts the stand-in: `node server.js [--port N] [--host H]`. The first line
// on stdout is "listening <port>", for whoever launched it to read.

import { startFakePlatform } from "./index.js";

function option(name, fallback) {
  const index = process.argv.indexOf(`--${name}`);
  return index >= 0 ? process.argv[index + 1] : fallback;
}

const platform = await startFakePlatform({
  port: Number(option("port", process.env.PORT ?? 0)),
  host: option("host", "127.0.0.1"),
  quiet: false,
});
process.stdout.write(`listening ${platform.port}\n`);

for (const signal of ["SIGINT", "SIGTERM"]) {
  process.on(signal, () => {
    platform.close().then(() => process.exit(0));
  });
}
