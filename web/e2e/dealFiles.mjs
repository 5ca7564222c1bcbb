// Deals test files out to parts that run at once.

/** The files dealt out to `count` parts by their recorded times, longest first. */
export function dealFiles(files, times, count) {
  const known = files.map((f) => times[f]).filter((t) => typeof t === "number").sort((a, b) => a - b);
  const middle = known.length ? known[Math.floor(known.length / 2)] : 1;
  const timed = files.map((file) => ({ file, time: typeof times[file] === "number" ? times[file] : middle }));
  timed.sort((a, b) => b.time - a.time || a.file.localeCompare(b.file));
  const parts = Array.from({ length: count }, () => ({ files: [], time: 0 }));
  for (const { file, time } of timed) {
    const least = parts.reduce((a, b) => (b.time < a.time ? b : a));
    least.files.push(file);
    least.time += time;
  }
  return parts.map((part) => part.files).filter((part) => part.length > 0);
}
