// Makes the page's folder from page/ and the built program: every file but
// the three whose addresses must stay (index.html, the service worker, the
// manifest) under a name that carries its content's hash, so that a server
// may let browsers keep them for good; a quoted file name in the three is
// changed to the hashed one, the service worker's "hashed files" to all of
// them (page/files.mjs lists them), and its version names the whole set, so
// that a new build replaces the old one at once. A module's imports of its
// neighbours ('./name.js') are changed to their hashed names
// before its own hash is taken, so that a module kept for good never meets
// an older version of what it imports; the layering check keeps the page's
// modules out of circles, which leaves an order to stamp them in.
// Usage: node tools/stamp-page.mjs WEB_DIR PROGRAM_DIR PAGE_DIR
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {basename, extname, join} from 'node:path';
import {hashedFiles, keptFiles, programFiles} from '../page/files.mjs';

const [webDir, programDir, pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node tools/stamp-page.mjs WEB_DIR PROGRAM_DIR PAGE_DIR');
  process.exit(2);
}
const hashedSources = hashedFiles.map(name => join(webDir, name)).concat(programFiles.map(name => join(programDir, name)));

const hashOf = bytes => createHash('sha256').update(bytes).digest('hex').slice(0, 12);
const sourceOf = new Map(hashedSources.map(file => [basename(file), file]));
const renamed = new Map();
const output = new Map();
const neighbourImport = /(\b(?:from|import)\s*)(['"])\.\/([^'"\/]+)\2/g;
function stamp(name, importers = []) {
  if (renamed.has(name)) return renamed.get(name);
  if (!sourceOf.has(name)) throw new Error(`${importers.at(-1)} imports ./${name}, which is not among the page's files`);
  if (importers.includes(name)) throw new Error(`the page's modules import each other: ${[...importers, name].join(' -> ')}`);
  let bytes = readFileSync(sourceOf.get(name));
  if (extname(name) === '.js' && sourceOf.get(name) === join(webDir, name)) {  // not the program's
    bytes = Buffer.from(bytes.toString('utf8').replace(neighbourImport, (all, keyword, quote, imported) =>
      `${keyword}${quote}./${stamp(imported, [...importers, name])}${quote}`));
  }
  const hashed = `${basename(name, extname(name))}.${hashOf(bytes)}${extname(name)}`;
  renamed.set(name, hashed);
  output.set(hashed, bytes);
  return hashed;
}
for (const name of sourceOf.keys()) stamp(name);
const version = hashOf([...renamed.values()].join('\n'));
const hashedList = [...renamed.values()].map(name => `"${name}"`).join(', ');
for (const name of keptFiles) {
  let text = readFileSync(join(webDir, name), 'utf8').replaceAll('"hashed files"', hashedList);
  for (const [plain, hashed] of renamed) text = text.replaceAll(`"${plain}"`, `"${hashed}"`);
  output.set(name, text.replaceAll('"unstamped"', `"${version}"`));
}

mkdirSync(pageDir, {recursive: true});
for (const stale of readdirSync(pageDir)) {
  if (!output.has(stale)) rmSync(join(pageDir, stale), {recursive: true, force: true});
}
for (const [name, content] of output) writeFileSync(join(pageDir, name), content);
