import type { Plugin } from "vite";
import { fileURLToPath } from "node:url";

/** Redirects every import that resolves to one module file to another. */
export function swapModule(from: string, to: string): Plugin {
  return {
    name: "zelm-swap-module",
    enforce: "pre",
    async resolveId(source, importer, options) {
      const resolved = await this.resolve(source, importer, { ...options, skipSelf: true });
      return resolved?.id === from ? to : null;
    },
  };
}

const authSdk = fileURLToPath(new URL("./auth/sdk.tsx", import.meta.url));
const memoryAuthSdk = fileURLToPath(new URL("./auth/memory/sdk.tsx", import.meta.url));

/** Puts the in-memory auth service in place of the hosted one's SDK. */
export function authStandInPlugin(): Plugin {
  return swapModule(authSdk, memoryAuthSdk);
}
