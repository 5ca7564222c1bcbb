/** The files dealt out to `count` parts by their recorded times, longest first. */
export function dealFiles(files: string[], times: Record<string, number>, count: number): string[][];
