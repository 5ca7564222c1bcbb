// The workspace screens as the rest of the web UI sees them.
export * from "./knowledge";
export * from "./files";
