// In-memory state of the stand-in. Each route module defines its own slices
// with an initialiser; reset() runs every initialiser again, so a test starts
// from the same seed whatever the previous test did.
//
// A slice defined with an `empty` initialiser belongs to a workspace: the
// seeded workspace holds the seed, and every other one (another user's
// personal workspace, another organisation) starts from `empty`, made the
// first time it is read. Requests run `within` the workspace their bearer
// names; anything outside a request (tests, the control endpoint) reads and
// writes the seeded one.

import { AsyncLocalStorage } from "node:async_hooks";

export class State {
  constructor() {
    /** @type {Map<string, () => unknown>} */
    this.initialisers = new Map();
    /** @type {Map<string, () => unknown>} */
    this.empties = new Map();
    /** @type {Map<string, unknown>} */
    this.slices = new Map();
    /** @type {Map<string, Map<string, unknown>>} the slices of workspaces other than the seeded one */
    this.workspaces = new Map();
    /** @type {AsyncLocalStorage<string | null>} */
    this.current = new AsyncLocalStorage();
  }

  /** Declare a slice and its seed; a second definition of one name is a programming error. */
  define(name, init, { empty } = {}) {
    if (this.initialisers.has(name)) throw new Error(`state slice "${name}" defined twice`);
    this.initialisers.set(name, init);
    if (empty) this.empties.set(name, empty);
    this.slices.set(name, init());
  }

  /** Runs `fn` with the slices of `workspace` (null: the seeded one). */
  within(workspace, fn) {
    return this.current.run(workspace, fn);
  }

  /** The slices `name` is read from and written to here: the current workspace's, or the seeded ones. */
  slicesOf(name) {
    const workspace = this.current.getStore() ?? null;
    if (workspace === null || !this.empties.has(name)) return this.slices;
    let own = this.workspaces.get(workspace);
    if (!own) this.workspaces.set(workspace, (own = new Map()));
    if (!own.has(name)) own.set(name, this.empties.get(name)());
    return own;
  }

  get(name) {
    if (!this.slices.has(name)) throw new Error(`unknown state slice "${name}"`);
    return this.slicesOf(name).get(name);
  }

  /** Replace a slice, for tests that seed a scenario. */
  set(name, value) {
    if (!this.initialisers.has(name)) throw new Error(`unknown state slice "${name}"`);
    this.slicesOf(name).set(name, value);
  }

  has(name) {
    return this.initialisers.has(name);
  }

  names() {
    return [...this.initialisers.keys()];
  }

  reset() {
    this.workspaces.clear();
    for (const [name, init] of this.initialisers) this.slices.set(name, init());
  }
}
