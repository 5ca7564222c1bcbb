export { startFakePlatform } from "./lib/platform.js";
export { ok, fail, raw, Router } from "./lib/router.js";
export { State } from "./lib/state.js";
