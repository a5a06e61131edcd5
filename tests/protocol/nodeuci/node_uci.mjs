// node-uci against zelk: go depth, go nodes, go movetime, go mate, searchmoves
// and goInfinite with stop, each checked through what the library parsed.
//   node node_uci.mjs <path-to-zelk> <folder holding node_modules>
import { createRequire } from "node:module";
import path from "node:path";

const [zelk, work] = process.argv.slice(2);
const require = createRequire(path.join(work, "package.json"));
const { Engine } = require("node-uci");

let failures = 0;
function check(ok, what) {
    if (!ok) {
        failures++;
        console.error(`FAIL (node-uci): ${what}`);
    }
}

// The iteration lines: those with a principal variation.
const iterations = (result) => result.info.filter((i) => i.pv !== undefined);
const last = (list) => list[list.length - 1];

function checkIterations(result, what) {
    const lines = iterations(result);
    check(lines.length > 0, `${what}: no iteration line parsed`);
    lines.forEach((line, k) => {
        check(line.depth === k + 1, `${what}: iteration ${k + 1} parsed as depth ${line.depth}`);
        check(Number.isInteger(line.nodes) && line.nodes > 0, `${what}: nodes ${line.nodes}`);
        check(Number.isInteger(line.time) && line.time >= 0, `${what}: time ${line.time}`);
        check(line.score && (line.score.unit === "cp" || line.score.unit === "mate"), `${what}: score ${JSON.stringify(line.score)}`);
    });
    if (lines.length > 0) {
        check(result.bestmove === last(lines).pv.split(" ")[0],
              `${what}: best move ${result.bestmove} is not the last line's first move ${last(lines).pv}`);
    }
    return lines;
}

const engine = new Engine(zelk);
await engine.init();
check(engine.id.name === "Zelk 0.0344", `id name parsed as ${engine.id.name}`);
await engine.isready();

// go depth: every depth from 1 to 7, then the answer.
await engine.ucinewgame();
await engine.position("startpos", ["e2e4", "e7e5"]);
let result = await engine.go({ depth: 7 });
let lines = checkIterations(result, "go depth 7");
check(lines.length === 7, `go depth 7 reached depth ${lines.length}`);
console.log(`go depth 7: ${lines.length} iterations, best move ${result.bestmove}`);

// go nodes: a real search that stops at its first look past the budget.
const budget = 30000;
await engine.position("startpos");
result = await engine.go({ nodes: budget });
lines = checkIterations(result, "go nodes");
const most = Math.max(...result.info.map((i) => i.nodes || 0));
check(most >= budget / 10, `go nodes ${budget}: only ${most} nodes searched`);
check(most <= budget + 2048, `go nodes ${budget}: ${most} nodes reported`);
console.log(`go nodes ${budget}: ${lines.length} iterations, at most ${most} nodes reported`);

// go movetime: an answer with iteration lines.
await engine.position("startpos", ["d2d4"]);
result = await engine.go({ movetime: 300 });
lines = checkIterations(result, "go movetime");
console.log(`go movetime 300: ${lines.length} iterations, best move ${result.bestmove}`);

// searchmoves, sent before the other words, keeps the answer to its moves.
await engine.position("startpos");
result = await engine.go({ searchmoves: ["a2a3", "h2h3"], depth: 4 });
lines = checkIterations(result, "go searchmoves");
check(["a2a3", "h2h3"].includes(result.bestmove), `searchmoves a2a3 h2h3 answered ${result.bestmove}`);
check(lines.length === 4, `searchmoves with depth 4 reached depth ${lines.length}`);

// go mate: a mate in two found and proven.
await engine.position("k7/8/2K5/8/8/8/8/7R w - - 0 1");
result = await engine.go({ mate: 2 });
lines = checkIterations(result, "go mate 2");
const proof = last(lines);
check(proof && proof.score.unit === "mate" && proof.score.value > 0 && proof.score.value <= 2,
      `go mate 2: last score ${JSON.stringify(proof && proof.score)}`);
console.log(`go mate 2: ${result.bestmove}, ${JSON.stringify(proof && proof.score)}`);

// goInfinite and stop: lines come until stop, then the answer.
await engine.position("startpos", ["g1f3"]);
const seen = [];
const emitter = engine.goInfinite();
emitter.on("data", (data) => seen.push(data));
// Stop once a few iterations have come, however slowly a busy machine brings
// them, so that the check below has depths to compare.
const iterationsSeen = () => seen.filter((d) => d.pv !== undefined && d.depth !== undefined).length;
for (let waited = 0; iterationsSeen() < 4 && waited < 120000; waited += 50)
    await new Promise((resolve) => setTimeout(resolve, 50));
check(!seen.some((d) => d.bestmove), "goInfinite: a best move before stop");
result = await engine.stop();
// The library cuts lines where the pipe's chunks end, so any line, the first
// included, may come in two pieces and be lost; the whole iteration lines that
// remain still show the depths rising.
const depths = seen.filter((d) => d.pv !== undefined && d.depth !== undefined).map((d) => d.depth);
check(depths.length > 1 && depths.every((d, k) => k === 0 || d >= depths[k - 1]),
      `goInfinite: depths ${depths.join(" ")}`);
check(typeof result.bestmove === "string" && /^[a-h][1-8][a-h][1-8][qrbn]?$/.test(result.bestmove),
      `stop answered ${result.bestmove}`);
console.log(`goInfinite: depths ${depths[0]} to ${last(depths)} before stop, then ${result.bestmove}`);

await engine.quit();
process.exit(failures === 0 ? 0 : 1);
