/** The port a shared build names, for each part to replace with its own. */
export const PORT_STAND_IN: number;
/** The build settings that point every endpoint at the stand-in on `platformPort`. */
export function testSettingsOverlay(platformPort: number): Record<string, string>;
/** Runs `vite build` with `env` added to this process's environment. */
export function runViteBuild(env: Record<string, string>): Promise<void>;
/** Builds the test build for `platformPort` into `work`/dist; returns that folder. */
export function viteBuildFor(platformPort: number, work: string): Promise<string>;
/** Makes the shared build in `folder` unless another process has taken that on; returns whether this one made it. */
export function makeSharedBuild(folder: string): Promise<boolean>;
