// In-memory state of the stand-in. Each route module defines its own slices
// with an initialiser; reset() runs every initialiser again, so a test starts
// from the same seed whatever the previous test did.

export class State {
  constructor() {
    /** @type {Map<string, () => unknown>} */
    this.initialisers = new Map();
    /** @type {Map<string, unknown>} */
    this.slices = new Map();
  }

  /** Declare a slice and its seed; a second definition of one name is a programming error. */
  define(name, init) {
    if (this.initialisers.has(name)) throw new Error(`state slice "${name}" defined twice`);
    this.initialisers.set(name, init);
    this.slices.set(name, init());
  }

  get(name) {
    if (!this.slices.has(name)) throw new Error(`unknown state slice "${name}"`);
    return this.slices.get(name);
  }

  /** Replace a slice, for tests that seed a scenario. */
  set(name, value) {
    if (!this.initialisers.has(name)) throw new Error(`unknown state slice "${name}"`);
    this.slices.set(name, value);
  }

  has(name) {
    return this.initialisers.has(name);
  }

  names() {
    return [...this.initialisers.keys()];
  }

  reset() {
    for (const [name, init] of this.initialisers) this.slices.set(name, init());
  }
}
