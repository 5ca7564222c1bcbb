// Grammars of the code highlighter, loaded one language at a time: all of them
// together are most of the UI's script, and evaluating them took the first
// code block of every window half a second.

import languageLoaders from "react-syntax-highlighter/dist/esm/async-languages/prism";
import { refractor } from "refractor/core";

/** The other names a grammar answers to, as the grammars declare them. */
export const GRAMMAR_ALIASES: Record<string, readonly string[]> = {
  antlr4: ["g4"],
  arduino: ["ino"],
  armasm: ["arm-asm"],
  arturo: ["art"],
  asciidoc: ["adoc"],
  avisynth: ["avs"],
  "avro-idl": ["avdl"],
  awk: ["gawk"],
  bash: ["sh", "shell"],
  bbcode: ["shortcode"],
  bnf: ["rbnf"],
  bsl: ["oscript"],
  cfscript: ["cfc"],
  cilkc: ["cilk-c"],
  cilkcpp: ["cilk", "cilk-cpp"],
  coffeescript: ["coffee"],
  concurnas: ["conc"],
  csharp: ["cs", "dotnet"],
  cshtml: ["razor"],
  django: ["jinja2"],
  "dns-zone-file": ["dns-zone"],
  docker: ["dockerfile"],
  dot: ["gv"],
  ejs: ["eta"],
  "excel-formula": ["xls", "xlsx"],
  gettext: ["po"],
  gml: ["gamemakerlanguage"],
  gn: ["gni"],
  "go-module": ["go-mod"],
  handlebars: ["hbs", "mustache"],
  haskell: ["hs"],
  idris: ["idr"],
  ignore: ["gitignore", "hgignore", "npmignore"],
  javascript: ["js"],
  json: ["webmanifest"],
  kotlin: ["kt", "kts"],
  kumir: ["kum"],
  latex: ["context", "tex"],
  lilypond: ["ly"],
  "linker-script": ["ld"],
  lisp: ["elisp", "emacs", "emacs-lisp"],
  markdown: ["md"],
  markup: ["atom", "html", "mathml", "rss", "ssml", "svg", "xml"],
  moonscript: ["moon"],
  n4js: ["n4jsd"],
  naniscript: ["nani"],
  objectivec: ["objc"],
  openqasm: ["qasm"],
  pascal: ["objectpascal"],
  pcaxis: ["px"],
  peoplecode: ["pcode"],
  "plant-uml": ["plantuml"],
  powerquery: ["mscript", "pq"],
  purebasic: ["pbfasm"],
  purescript: ["purs"],
  python: ["py"],
  qsharp: ["qs"],
  racket: ["rkt"],
  renpy: ["rpy"],
  rescript: ["res"],
  robotframework: ["robot"],
  ruby: ["rb"],
  "shell-session": ["sh-session", "shellsession"],
  sml: ["smlnj"],
  solidity: ["sol"],
  "solution-file": ["sln"],
  sparql: ["rq"],
  supercollider: ["sclang"],
  "t4-cs": ["t4"],
  tremor: ["trickle", "troy"],
  turtle: ["trig"],
  typescript: ["ts"],
  typoscript: ["tsconfig"],
  unrealscript: ["uc", "uscript"],
  uri: ["url"],
  "visual-basic": ["vb", "vba"],
  "web-idl": ["webidl"],
  wolfram: ["mathematica", "nb", "wl"],
  xeora: ["xeoracube"],
  yaml: ["yml"],
};

const GRAMMAR_OF_ALIAS = new Map(Object.entries(GRAMMAR_ALIASES).flatMap(([grammar, aliases]) => aliases.map((alias) => [alias, grammar] as const)));

// The loaders are named after the grammars' files in camel case, and one of them after a word the language reserves.
const LOADER_NAMES: Record<string, string> = { false: "falselang" };
const loaderName = (grammar: string) => LOADER_NAMES[grammar] ?? grammar.replace(/-([a-z0-9])/g, (_, c: string) => c.toUpperCase());

const loading = new Map<string, Promise<string | null>>();
const settled = new Map<string, string | null>();

/**
 * The grammar a code block's language names (`ts` names `typescript`), loaded
 * and registered with the highlighter; null for a language it has no grammar
 * for, or one that failed to load. The same promise for the same language.
 */
export function grammarFor(language: string): Promise<string | null> {
  const name = language.toLowerCase();
  let grammar = loading.get(name);
  if (!grammar) {
    const file = GRAMMAR_OF_ALIAS.get(name) ?? name;
    const load = Object.hasOwn(languageLoaders, loaderName(file)) ? languageLoaders[loaderName(file)] : undefined;
    grammar = load
      ? load((_name, syntax) => refractor.register(syntax)).then(
          () => (refractor.registered(name) ? name : refractor.registered(file) ? file : null),
          () => {
            // A grammar that failed to arrive is asked for again by the next block of its language.
            loading.delete(name);
            return null;
          },
        )
      : Promise.resolve(null);
    loading.set(name, grammar);
    void grammar.then((found) => settled.set(name, found));
  }
  return grammar;
}

/** What `grammarFor` found for the language, once it has: undefined while it is still loading or was never asked for. */
export const loadedGrammar = (language: string): string | null | undefined => settled.get(language.toLowerCase());
