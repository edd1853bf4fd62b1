// Helper of bench/compare-peers, run by Node.js from the folder where the peer packages are
// installed. Commands:
//   scrambles SOLUTIONS             print each solution undone: a turn sequence that makes
//                                   its cube from the solved one
//   cubejs CUBES SCRAMBLES CAP_MS   time cubejs solve(20) on each cube, at most CAP_MS each
//   cubing CUBES SCRAMBLES          time cubing's 3x3x3 solver on each cube
//   summary OURS_TIMES OURS_SOLUTIONS OURS_JOBS2_TIMES CUBEJS_JSON CUBING_JSON NODE_KIB
// CUBES holds one cube per line in quorb-solve's 20-token form, SCRAMBLES one turn sequence
// per line that produces that cube from the solved one. Each timing command prints one JSON
// line: tablesMs, per-cube ms, solution lengths, cubes that hit the cap, cubes whose solution
// failed the check, and peak resident memory in KiB.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { Worker, isMainThread, parentPort, workerData } from "node:worker_threads";

const require = createRequire(import.meta.url);

// Axes: x towards R, y towards U, z towards F.
const NORMALS = { U: [0, 1, 0], D: [0, -1, 0], F: [0, 0, 1], B: [0, 0, -1], R: [1, 0, 0], L: [-1, 0, 0] };
const POSITIONS = "UF UR UB UL DF DR DB DL FR FL BR BL UFR URB UBL ULF DRF DFL DLB DBR".split(" ");

// Where facelet (row, column) of each face of the cubejs net lies on the cube: U seen from
// above with F at the bottom, D seen from below with F at the top, the four side faces seen
// from outside with U at the top.
const NET = {
  U: (r, c) => [c - 1, 1, r - 1],
  R: (r, c) => [1, 1 - r, 1 - c],
  F: (r, c) => [c - 1, 1 - r, 1],
  D: (r, c) => [c - 1, -1, 1 - r],
  L: (r, c) => [-1, 1 - r, c - 1],
  B: (r, c) => [1 - c, 1 - r, -1],
};

function placeOf(name) {
  return [...name].reduce((p, f) => p.map((v, i) => v + NORMALS[f][i]), [0, 0, 0]);
}

// The 54-facelet string (faces in the order U R F D L B) of a cube in the 20-token form: a
// token lists the stickers in the order of its position's faces.
export function toFacelets(cube) {
  const tokens = cube.trim().split(/\s+/);
  if (tokens.length !== POSITIONS.length) throw new Error(`not a cube: ${cube}`);
  const sticker = new Map();
  POSITIONS.forEach((position, p) => {
    const place = placeOf(position).join(",");
    [...position].forEach((face, k) => sticker.set(`${place}|${face}`, tokens[p][k]));
  });
  let facelets = "";
  for (const face of "URFDLB") {
    for (let r = 0; r < 3; r++) {
      for (let c = 0; c < 3; c++) {
        const place = NET[face](r, c);
        const onEdgeOrCorner = place.filter((v) => v !== 0).length > 1;
        facelets += onEdgeOrCorner ? sticker.get(`${place.join(",")}|${face}`) : face;
      }
    }
  }
  return facelets;
}

function readLines(path) {
  return readFileSync(path, "utf8").split("\n").filter((line, i, all) => i < all.length - 1 || line !== "");
}

function turnCount(alg) {
  return alg.trim() === "" ? 0 : alg.trim().split(/\s+/).length;
}

// cubejs writes and reads face turns only; cubing may write R2' for a half turn.
function forCubejs(alg) {
  return alg.replace(/2'/g, "2").trim();
}

function peakKiB() {
  return process.resourceUsage().maxRSS;
}

// ---- cubejs: solve runs synchronously, so each cube goes to a worker that can be ended at
// the cap; a new worker then builds its tables again, outside the per-cube timing.
function cubejsWorker() {
  const Cube = require("cubejs");
  const start = performance.now();
  Cube.initSolver();
  parentPort.postMessage({ ready: performance.now() - start });
  parentPort.on("message", ({ facelets }) => {
    const cube = Cube.fromString(facelets);
    const t = performance.now();
    const solution = cube.solve(20);
    parentPort.postMessage({ solution, ms: performance.now() - t });
  });
}

async function runCubejs(cubesPath, scramblesPath, capMs) {
  const Cube = require("cubejs");
  const cubes = readLines(cubesPath);
  const scrambles = readLines(scramblesPath);
  const result = { name: "cubejs", times: [], lengths: [], capped: 0, wrong: 0, scrambleMismatch: 0 };
  let worker = null;
  let pending = null;
  const startWorker = () =>
    new Promise((resolve) => {
      worker = new Worker(new URL(import.meta.url), { workerData: "cubejs" });
      worker.on("message", (message) => {
        if ("ready" in message) resolve(message.ready);
        else if (pending) pending(message);
      });
    });
  result.tablesMs = await startWorker();
  for (let i = 0; i < cubes.length; i++) {
    const facelets = toFacelets(cubes[i]);
    // The scramble is quorb-solve's solution undone; cubejs must agree that it makes this cube.
    const check = new Cube();
    if (scrambles[i] !== "") check.move(scrambles[i]);
    if (check.asString() !== facelets) result.scrambleMismatch++;
    const answer = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve(null), capMs);
      pending = (message) => {
        clearTimeout(timer);
        resolve(message);
      };
      worker.postMessage({ facelets });
    });
    pending = null;
    if (answer === null) {
      result.capped++;
      result.times.push(capMs);
      await worker.terminate();
      await startWorker();
      continue;
    }
    result.times.push(answer.ms);
    const solved = Cube.fromString(facelets);
    if (typeof answer.solution === "string") solved.move(answer.solution);
    if (typeof answer.solution !== "string" || !solved.isSolved()) result.wrong++;
    else result.lengths.push(turnCount(answer.solution));
  }
  await worker.terminate();
  result.peakKiB = peakKiB();
  console.log(JSON.stringify(result));
}

// ---- cubing: its solver builds its tables on first use, so the first solve of an easy
// cube is timed as the table build.
async function runCubing(cubesPath, scramblesPath) {
  const { experimentalSolve3x3x3IgnoringCenters } = await import("cubing/search");
  const { cube3x3x3 } = await import("cubing/puzzles");
  const Cube = require("cubejs");
  const kpuzzle = await cube3x3x3.kpuzzle();
  const cubes = readLines(cubesPath);
  const scrambles = readLines(scramblesPath);
  const result = { name: "cubing", times: [], lengths: [], capped: 0, wrong: 0, scrambleMismatch: 0 };
  let start = performance.now();
  await experimentalSolve3x3x3IgnoringCenters(kpuzzle.defaultPattern().applyAlg("R U F"));
  result.tablesMs = performance.now() - start;
  for (let i = 0; i < cubes.length; i++) {
    const pattern = kpuzzle.defaultPattern().applyAlg(scrambles[i]);
    start = performance.now();
    const alg = (await experimentalSolve3x3x3IgnoringCenters(pattern)).toString();
    result.times.push(performance.now() - start);
    const solvedHere = pattern
      .applyAlg(alg)
      .experimentalIsSolved({ ignorePuzzleOrientation: false, ignoreCenterOrientation: true });
    // Checked once more on cubejs's model of the same cube, built from the 20 tokens.
    const other = Cube.fromString(toFacelets(cubes[i]));
    other.move(forCubejs(alg));
    if (!solvedHere || !other.isSolved()) result.wrong++;
    else result.lengths.push(turnCount(alg));
  }
  result.peakKiB = peakKiB();
  console.log(JSON.stringify(result));
  process.exit(0);  // the solver's worker threads would keep the process alive
}

function printScrambles(solutionsPath) {
  for (const line of readLines(solutionsPath)) {
    if (line.startsWith("error:")) throw new Error(`quorb-solve gave no solution: ${line}`);
    const undo = { "": "'", "'": "", 2: "2" };
    const turns = line.trim() === "" ? [] : line.trim().split(/\s+/);
    console.log(turns.reverse().map((t) => t[0] + undo[t.slice(1)]).join(" "));
  }
}

// ---- summary
function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil(fraction * sorted.length) - 1)];
}
function mean(values) {
  return values.reduce((a, b) => a + b, 0) / values.length;
}

function readOurs(timesPath, solutionsPath) {
  const report = readLines(timesPath).filter((line) => line.startsWith("times: "));
  const value = (key) => Number(report.find((line) => line.startsWith(`times: ${key} `)).split(" ")[2]);
  const solutions = readLines(solutionsPath);
  return {
    name: "quorb-solve",
    tablesMs: value("tables"),
    times: report.filter((line) => line.startsWith("times: cube ")).map((line) => Number(line.split(" ")[3])),
    lengths: solutions.filter((line) => !line.startsWith("error:")).map(turnCount),
    capped: 0,
    wrong: solutions.filter((line) => line.startsWith("error:")).length,
    totalMs: value("total"),
    peakKiB: value("peak-memory"),
  };
}

function summary(oursTimes, oursSolutions, oursJobs2Times, cubejsJson, cubingJson, nodeKiB) {
  const ours = readOurs(oursTimes, oursSolutions);
  const ours2 = readOurs(oursJobs2Times, oursSolutions);
  const peers = [JSON.parse(readFileSync(cubejsJson, "utf8")), JSON.parse(readFileSync(cubingJson, "utf8"))];
  const rows = [ours, ...peers].map((s) => ({
    name: s.name,
    tables: s.tablesMs,
    median: percentile(s.times, 0.5),
    p90: percentile(s.times, 0.9),
    length: mean(s.lengths),
    over20: s.lengths.filter((n) => n > 20).length,
    capped: s.capped,
    wrong: s.wrong + (s.scrambleMismatch ?? 0),
    mib: s.peakKiB / 1024,
  }));
  const n = ours.times.length;
  const pad = (text, width) => String(text).padStart(width);
  console.log(`${n} random cubes (quorb-solve --random ${n} --seed 1), bound 20 face turns`);
  console.log(
    `${"solver".padEnd(12)}${pad("tables ms", 11)}${pad("median ms", 11)}${pad("p90 ms", 10)}` +
      `${pad("mean turns", 12)}${pad(">20", 5)}${pad("capped", 8)}${pad("wrong", 7)}${pad("peak MiB", 10)}`,
  );
  for (const r of rows) {
    console.log(
      `${r.name.padEnd(12)}${pad(r.tables.toFixed(1), 11)}${pad(r.median.toFixed(1), 11)}` +
        `${pad(r.p90.toFixed(1), 10)}${pad(r.length.toFixed(2), 12)}${pad(r.over20, 5)}` +
        `${pad(r.capped, 8)}${pad(r.wrong, 7)}${pad(r.mib.toFixed(1), 10)}`,
    );
  }
  console.log(
    `(mean turns over the cubes each solver answered; ">20" solutions longer than the bound; ` +
      `"capped" stopped at the cap, timed as the cap; Node.js alone takes ` +
      `${(nodeKiB / 1024).toFixed(1)} MiB of the peers' peak memory)`,
  );
  for (const peer of rows.slice(1)) {
    const ratio = (a, b) => (a / b).toFixed(2);
    console.log(
      `quorb-solve / ${peer.name}: tables ${ratio(rows[0].tables, peer.tables)}, ` +
        `median ${ratio(rows[0].median, peer.median)}, p90 ${ratio(rows[0].p90, peer.p90)}, ` +
        `mean turns ${ratio(rows[0].length, peer.length)}, peak memory ${ratio(rows[0].mib, peer.mib)}`,
    );
  }
  const rate = (s) => (s.times.length / (s.totalMs / 1000)).toFixed(2);
  console.log(
    `quorb-solve throughput: --jobs 1 ${rate(ours)} cubes/s, --jobs 2 ${rate(ours2)} cubes/s ` +
      `(${(ours.totalMs / ours2.totalMs).toFixed(2)}x)`,
  );
}

if (!isMainThread && workerData === "cubejs") {
  cubejsWorker();
} else if (isMainThread) {
  const [command, ...args] = process.argv.slice(2);
  if (command === "scrambles") printScrambles(args[0]);
  else if (command === "cubejs") await runCubejs(args[0], args[1], Number(args[2]));
  else if (command === "cubing") await runCubing(args[0], args[1]);
  else if (command === "summary") summary(...args.slice(0, 5), Number(args[5]));
  else {
    console.error(`compare-peers.mjs: unknown command ${command}`);
    process.exit(2);
  }
}
