// The highlighter's table of on-demand grammar loaders, which its own types leave out.
declare module "react-syntax-highlighter/dist/esm/async-languages/prism" {
  /** Loads a grammar and hands it to `register` under its name. */
  type GrammarLoader = (register: (name: string, syntax: import("refractor/core").Syntax) => void) => Promise<void>;
  const loaders: Record<string, GrammarLoader>;
  export default loaders;
}
