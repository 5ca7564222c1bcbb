// A browser text area turns every line end it is given into LF, and a byte
// order mark left in it would sit unseen before the first character typed. An
// edit is made on a plain form of the text, and saved in the form the text was
// loaded in.

const BOM = "\uFEFF";
const LINE_END = /\r\n|\r|\n/g;

export type LineEnd = "\n" | "\r\n" | "\r";

export interface TextForm {
  bom: boolean;
  /** The line end most lines of the loaded text used; LF for a text of one line. */
  lineEnd: LineEnd;
}

/** A loaded text as an editor keeps it for the edit's life. */
export interface LoadedText {
  original: string;
  /** The text as the editor holds it: no byte order mark, LF line ends. */
  text: string;
  form: TextForm;
}

/** The text without a leading byte order mark, for showing it. */
export const withoutBom = (text: string): string => (text.startsWith(BOM) ? text.slice(1) : text);

/** The form of `original` and the text the editor is given for it. */
export function openEdit(original: string): LoadedText {
  const bom = original.startsWith(BOM);
  const body = bom ? original.slice(1) : original;
  const counts = { "\n": 0, "\r\n": 0, "\r": 0 };
  for (const [end] of body.matchAll(LINE_END)) counts[end as LineEnd] += 1;
  const lineEnd = (Object.keys(counts) as LineEnd[]).reduce((most, end) => (counts[end] > counts[most] ? end : most), "\n" as LineEnd);
  const text = body.includes("\r") ? body.replace(LINE_END, "\n") : body;
  return { original, text, form: { bom, lineEnd } };
}

/**
 * What is written for the edited text: `loaded` itself when nothing was
 * changed (so a text of mixed line ends is kept byte for byte), else the edit
 * with the loaded text's mark and line end.
 */
export function savedText(edited: string, loaded: LoadedText): string {
  if (edited === loaded.text) return loaded.original;
  const { bom, lineEnd } = loaded.form;
  const body = lineEnd === "\n" ? edited.replace(/\r\n?/g, "\n") : edited.replace(LINE_END, lineEnd);
  return bom ? BOM + body : body;
}
