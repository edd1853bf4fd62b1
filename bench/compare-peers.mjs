// Helper of bench/compare-peers, run by Node.js from the folder where the peer packages are
// installed. Commands:
//   scrambles SOLUTIONS         print each solution undone: a turn sequence that makes its cube
//                               from the solved one
//   cubejs CUBES CAP_MS         time cubejs solve(20) on each cube, at most CAP_MS each
//   cubing CUBES SCRAMBLES      time cubing's 3x3x3 solver on each cube
//   summary WORK                check every quorb-solve run that bench/compare-peers left in
//                               WORK and print the comparison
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

async function runCubejs(cubesPath, capMs) {
  const Cube = require("cubejs");
  const cubes = readLines(cubesPath);
  const result = { name: "cubejs", times: [], lengths: [], capped: 0, wrong: 0 };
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
  const result = { name: "cubing", times: [], lengths: [], capped: 0, wrong: 0 };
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
    // Checked once more on cubejs's model of the same cube, built from the 20 tokens, which
    // also catches a scramble that does not make this cube.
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

// One quorb-solve run: its --times report and its solutions, each checked on cubejs's model
// of its cube; an error line or a solution that leaves the cube unsolved is "wrong".
function readOurs(work, run, label, cubes) {
  const report = readLines(`${work}/${run}.err`).filter((line) => line.startsWith("times: "));
  const value = (key) => {
    const line = report.find((l) => l.startsWith(`times: ${key} `));
    if (line === undefined) throw new Error(`quorb-solve ${run} wrote no "times: ${key}" (see its errors)`);
    return Number(line.split(" ")[2]);
  };
  const times = report.filter((line) => line.startsWith("times: cube ")).map((line) => Number(line.split(" ")[3]));
  const solutions = readLines(`${work}/${run}.out`);
  const Cube = require("cubejs");
  const lengths = [];
  let wrong = 0;
  solutions.forEach((line, i) => {
    if (line.startsWith("error:") || i >= cubes.length) {
      wrong++;
      lengths.push(NaN);
      return;
    }
    const cube = Cube.fromString(toFacelets(cubes[i]));
    if (line.trim() !== "") cube.move(line);
    const solved = cube.isSolved();
    if (!solved) wrong++;
    lengths.push(solved ? turnCount(line) : NaN);
  });
  // A cube left without an output line (quorb-solve stopped early) counts as wrong too.
  wrong += Math.max(0, cubes.length - solutions.length);
  return {
    name: label,
    tablesMs: value("tables"),
    times,
    lengths,
    capped: 0,
    wrong,
    totalMs: value("total"),
    peakKiB: value("peak-memory"),
  };
}

// The first `count` cubes of a run's per-cube figures, for a ratio over the cubes two solvers
// both solved. Only our runs keep a length for every cube (NaN when wrong), so only they can
// be cut to the first cubes; the peers' lengths cover the cubes they answered.
function firstCubes(s, count) {
  return { ...s, times: s.times.slice(0, count), lengths: s.lengths.slice(0, count) };
}

function row(s) {
  const lengths = s.lengths.filter((n) => !Number.isNaN(n));
  return {
    name: s.name,
    cubes: s.times.length,
    tables: s.tablesMs,
    median: percentile(s.times, 0.5),
    p90: percentile(s.times, 0.9),
    max: Math.max(...s.times),
    length: mean(lengths),
    over20: lengths.filter((n) => n > 20).length,
    capped: s.capped,
    wrong: s.wrong,
    mib: s.peakKiB / 1024,
  };
}

// Three significant digits, whole numbers from 1000 up: per-cube times run from a tenth of a
// millisecond to the 15 s cap.
function figure(v) {
  return Math.abs(v) >= 1000 ? v.toFixed(0) : v.toPrecision(3);
}

function summary(work) {
  const settings = JSON.parse(readFileSync(`${work}/settings.json`, "utf8"));
  const { count, slow, best, jobsCubes, capMs, programMs, nodeKiB } = settings;
  const allCubes = readLines(`${work}/cubes.txt`);
  const cubes = (n) => allCubes.slice(0, n);
  const fast = readOurs(work, "fast-20", "quorb-solve fast", cubes(count));
  const classic = readOurs(work, "classic-20", "quorb-solve classic", cubes(slow));
  const peers = ["cubejs", "cubing"].map((name) => JSON.parse(readFileSync(`${work}/${name}.json`, "utf8")));
  const pad = (text, width) => String(text).padStart(width);

  console.log(`${count} random cubes (quorb-solve --random ${count} --seed 1), one at a time`);
  if (slow < count) {
    console.log(`the classic search and cubejs solve only the first ${slow} of them (--slow-cubes ${slow})`);
  }
  if (settings.singleSearch) {
    console.log("this quorb-solve has no --search: both its rows are its one search");
  }
  console.log();
  console.log(
    `bound 20 face turns (quorb-solve --target 21, cubejs solve(20), each capped at ${capMs / 1000} s; ` +
      `cubing at its own bound); times in ms`,
  );
  console.log(
    `${"solver".padEnd(20)}${pad("cubes", 6)}${pad("tables", 8)}${pad("median", 8)}${pad("p90", 8)}` +
      `${pad("max", 8)}${pad("mean turns", 11)}${pad(">20", 5)}${pad("capped", 7)}${pad("wrong", 6)}` +
      `${pad("peak MiB", 9)}`,
  );
  const rows = [fast, classic, ...peers].map(row);
  for (const r of rows) {
    console.log(
      `${r.name.padEnd(20)}${pad(r.cubes, 6)}${pad(figure(r.tables), 8)}${pad(figure(r.median), 8)}` +
        `${pad(figure(r.p90), 8)}${pad(figure(r.max), 8)}${pad(r.length.toFixed(2), 11)}` +
        `${pad(r.over20, 5)}${pad(r.capped, 7)}${pad(r.wrong, 6)}${pad(r.mib.toFixed(1), 9)}`,
    );
  }
  console.log(
    `(mean turns over the cubes each answered; ">20" solutions longer than the bound; "capped" ` +
      `stopped at the cap, timed as the cap; Node.js alone takes ${(nodeKiB / 1024).toFixed(1)} MiB ` +
      `of the peers' peak memory)`,
  );
  for (const other of [classic, ...peers]) {
    const n = other.times.length;
    const a = row(firstCubes(fast, n));
    const b = row(other);
    const ratio = (x, y) => figure(x / y);
    console.log(
      `fast / ${other.name.replace("quorb-solve ", "")} over ${n === count ? "the" : "the first"} ${n} cubes: ` +
        `tables ${ratio(a.tables, b.tables)}, median ${ratio(a.median, b.median)}, ` +
        `p90 ${ratio(a.p90, b.p90)}, max ${ratio(a.max, b.max)}, mean turns ${ratio(a.length, b.length)}, ` +
        `peak memory ${ratio(a.mib, b.mib)}`,
    );
  }

  console.log();
  console.log(
    `bound 19 face turns (--target 20 --time-ms ${programMs}, the program's "Under 20 Moves" with ` +
      `"Under 2 Seconds"); "within 2 s": answered with at most 19 face turns`,
  );
  for (const [run, n] of [["fast-19", count], ["classic-19", slow]]) {
    const s = readOurs(work, run, `quorb-solve ${run.split("-")[0]}`, cubes(n));
    const within = s.lengths.filter((k) => k <= 19).length;
    console.log(
      `${s.name.padEnd(20)}${pad(s.times.length, 6)} cubes: median ${figure(percentile(s.times, 0.5))} ms, ` +
        `p90 ${figure(percentile(s.times, 0.9))} ms, within 2 s ${within} ` +
        `(${((100 * within) / s.times.length).toFixed(1)}%), wrong ${s.wrong}`,
    );
  }

  console.log();
  console.log(`Best Solution (--target 0 --time-ms ${programMs}), the first ${best} cubes`);
  for (const run of ["fast-best", "classic-best"]) {
    const s = readOurs(work, run, `quorb-solve ${run.split("-")[0]}`, cubes(best));
    const lengths = s.lengths.filter((k) => !Number.isNaN(k));
    console.log(
      `${s.name.padEnd(20)}mean turns ${mean(lengths).toFixed(2)} (${Math.min(...lengths)} to ` +
        `${Math.max(...lengths)}), wrong ${s.wrong}`,
    );
  }

  console.log();
  const one = readOurs(work, "fast-jobs1", "--jobs 1", cubes(jobsCubes));
  const two = readOurs(work, "fast-jobs2", "--jobs 2", cubes(jobsCubes));
  const rate = (s) => s.times.length / (s.totalMs / 1000);
  console.log(
    `fast search, bound 20 face turns, ${jobsCubes} cubes: --jobs 1 ${figure(rate(one))} cubes/s, ` +
      `--jobs 2 ${figure(rate(two))} cubes/s (${(rate(two) / rate(one)).toFixed(2)}x), ` +
      `wrong ${one.wrong + two.wrong}`,
  );
}

if (!isMainThread && workerData === "cubejs") {
  cubejsWorker();
} else if (isMainThread) {
  const [command, ...args] = process.argv.slice(2);
  if (command === "scrambles") printScrambles(args[0]);
  else if (command === "cubejs") await runCubejs(args[0], Number(args[1]));
  else if (command === "cubing") await runCubing(args[0], args[1]);
  else if (command === "summary") summary(args[0]);
  else {
    console.error(`compare-peers.mjs: unknown command ${command}`);
    process.exit(2);
  }
}
