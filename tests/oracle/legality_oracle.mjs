// Compares the engine's full move lists with chess.js, an independent move
// generator, on many positions: the published perft positions and their
// children, and the positions of seeded random games that seek out captures on
// the corners, castling and en passant.
//
//   node legality_oracle.mjs <zelk> <folder holding node_modules/chess.js> <epd>...
//
// For every position the engine is asked for "divide 1" (the moves as
// coordinates) and "show" (the annotated list with its check, mate and
// stalemate marks); both must hold exactly the moves chess.js gives, annotated
// the same way. Every difference is printed with the FEN and both lists, and
// fails the run. ORACLE_SEED varies the games, ORACLE_GAMES their number.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const [zelk, moduleFolder, ...epdFiles] = process.argv.slice(2);
if (!zelk || !moduleFolder) {
    console.error('usage: legality_oracle.mjs <zelk> <folder with node_modules> <epd>...');
    process.exit(2);
}
const { Chess } = createRequire(path.join(path.resolve(moduleFolder), 'package.json'))('chess.js');

const seed = Number(process.env.ORACLE_SEED ?? 20261215);
const gameCount = Number(process.env.ORACLE_GAMES ?? 14);
const PliesPerGame = 300;

// A small seeded generator (mulberry32), so that every run plays the same games.
function makeRandom(state) {
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// ---- chess.js's moves ------------------------------------------------------

// chess.js's public move records carry their notation, and writing it takes a
// full move generation for each move: far more than the generation itself. The
// oracle reads the generator's own records instead (pinned version), and checks
// on the published positions that they agree with the public list.
const Flag = { BigPawn: 4, EnPassant: 8, KingSide: 32, QueenSide: 64 };

function squareName(x88) {
    return 'abcdefgh'[x88 & 15] + '87654321'[x88 >> 4];
}

function legalMoves(chess) {
    return chess._moves({ legal: true }).map((m) => ({
        from: squareName(m.from),
        to: squareName(m.to),
        color: m.color,
        piece: m.piece,
        captured: m.captured,
        promotion: m.promotion,
        enPassant: (m.flags & Flag.EnPassant) !== 0,
        castling: (m.flags & (Flag.KingSide | Flag.QueenSide)) !== 0,
        kingSide: (m.flags & Flag.KingSide) !== 0,
        bigPawn: (m.flags & Flag.BigPawn) !== 0,
        record: m,
    }));
}

function coordinateText(move) {
    return move.from + move.to + (move.promotion ?? '');
}

function publicMoveTexts(chess) {
    return chess.moves({ verbose: true }).map((m) => m.from + m.to + (m.promotion ?? '')).sort();
}

// ---- Positions --------------------------------------------------------------

const Corners = new Set(['a1', 'h1', 'a8', 'h8']);
const LongDiagonals = new Set(['a1', 'b2', 'c3', 'd4', 'e5', 'f6', 'g7', 'h8', 'h1', 'g2', 'f3', 'e4', 'd5', 'c6', 'b7', 'a8']);

function fenOf(chess) {
    return chess.fen({ forceEnpassantSquare: true });
}

// The published positions, and every position one move after each of them.
function publishedPositions() {
    const fens = [];
    for (const file of epdFiles) {
        for (const line of readFileSync(file, 'utf8').split('\n')) {
            const fen = line.split(';')[0].trim();
            if (fen === '') continue;
            fens.push(fen);
            const chess = new Chess(fen);
            const moves = legalMoves(chess);
            const texts = moves.map(coordinateText).sort();
            if (texts.join(' ') !== publicMoveTexts(chess).join(' '))
                throw new Error(`chess.js's move records disagree with its move list in ${fen}`);
            for (const move of moves) {
                chess._makeMove(move.record);
                fens.push(fenOf(chess));
                chess._undoMove();
            }
        }
    }
    return fens;
}

// How much a random game wants a move: the rule-laden moves far more than others.
function weightOf(chess, move) {
    if (move.enPassant || move.castling) return 60;
    if (move.captured && Corners.has(move.to)) return 60;
    if (move.bigPawn) {
        // A double step beside an enemy pawn offers an en-passant capture.
        const file = move.to.charCodeAt(0);
        for (const side of [-1, 1]) {
            const square = String.fromCharCode(file + side) + move.to[1];
            const piece = side + file >= 97 && side + file <= 104 ? chess.get(square) : undefined;
            if (piece && piece.type === 'p' && piece.color !== move.color) return 40;
        }
    }
    if (move.piece === 'r' && Corners.has(move.to)) return 8;
    if ((move.piece === 'b' || move.piece === 'q') && LongDiagonals.has(move.to)) return 4;
    if (move.captured) return 3;
    return 1;
}

// Starts with rooks at home, bishops on the long diagonals towards them, and
// pawns ready to step past each other.
const GameStarts = [
    'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
    'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1',
    'r3k2r/1bp2pbp/p1n2np1/4p3/4P3/P1N2NP1/1BP2PBP/R3K2R w KQkq - 0 1',
    'rn2k2r/pbppqpbp/1p3np1/4p3/4P3/1P3NP1/PBPPQPBP/RN2K2R b KQkq - 0 1',
    'rnbqkbnr/2p1p1p1/8/3P1P1P/p1p1p1p1/8/1P1P1P1P/RNBQKBNR w KQkq - 0 1',
    'r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1',
    '4k3/8/8/8/7R/8/6b1/4K2R b K - 0 1',
];

// Positions of seeded random games, each with its game's start and the moves
// that led to it.
function gamePositions(stats) {
    const random = makeRandom(seed);
    const positions = [];
    for (let game = 0; game < gameCount; ++game) {
        const start = GameStarts[game % GameStarts.length];
        const chess = new Chess(start);
        const played = [];
        const note = () => positions.push({ fen: fenOf(chess), start, moves: played.join(' ') });
        for (let ply = 0; ply < PliesPerGame && !chess.isGameOver(); ++ply) {
            note();
            const moves = legalMoves(chess);
            const weights = moves.map((m) => weightOf(chess, m));
            let pick = random() * weights.reduce((a, b) => a + b, 0);
            let index = 0;
            while (index < moves.length - 1 && (pick -= weights[index]) >= 0) ++index;
            const move = moves[index];
            if (move.captured && Corners.has(move.to)) ++stats.cornerCaptures;
            chess.move({ from: move.from, to: move.to, promotion: move.promotion });
            played.push(coordinateText(move));
        }
        note();
    }
    return positions;
}

// ---- What chess.js says -----------------------------------------------------

// A move as the engine's "show" writes it: the piece letter in the mover's case
// (none for pawns), the from-square of a pawn that takes a piece, castling as
// 0-0 or 0-0-0, x for a piece taken from its square, the destination, a
// promotion letter in the mover's case, then + (check), # (mate) or S (stalemate).
function annotatedText(chess, move) {
    const white = move.color === 'w';
    const castling = move.castling;
    const takesFromSquare = move.captured && !move.enPassant;
    let text = '';
    if (move.piece !== 'p') text += white ? move.piece.toUpperCase() : move.piece;
    if (move.piece === 'p' && takesFromSquare) text += move.from;
    if (castling) text += move.kingSide ? ' 0-0 ' : ' 0-0-0 ';
    if (takesFromSquare) text += 'x';
    if (!castling) text += move.to;
    if (move.promotion) text += white ? move.promotion.toUpperCase() : move.promotion;
    chess._makeMove(move.record);
    const check = chess.inCheck();
    const replies = chess._moves({ legal: true }).length;
    chess._undoMove();
    if (check) text += replies > 0 ? '+' : '#';
    else if (replies === 0) text += 'S';
    return text;
}

// Splits the engine's annotated list into one entry a move; a castling entry
// holds blanks ("K 0-0 +").
function splitAnnotated(line) {
    const words = line.split(' ').filter((w) => w !== '');
    const entries = [];
    for (let i = 0; i < words.length; ++i) {
        if ((words[i] === 'K' || words[i] === 'k') && (words[i + 1] === '0-0' || words[i + 1] === '0-0-0')) {
            let entry = `${words[i]} ${words[i + 1]} `;
            i += 1;
            if (['+', '#', 'S'].includes(words[i + 1])) entry += words[++i];
            entries.push(entry);
        } else {
            entries.push(words[i]);
        }
    }
    return entries;
}

// ---- What the engine says ---------------------------------------------------

// Each position set up from its FEN on the console.
function engineLists(fens) {
    const commands = fens.map((fen) => `setboard ${fen}\ndivide 1\nshow\n`).join('') + 'quit\n';
    const run = spawnSync(zelk, [], { input: commands, encoding: 'utf8', maxBuffer: 1 << 30 });
    if (run.status !== 0) throw new Error(`the engine ended with ${run.status}: ${run.stderr}`);
    // Every command's answer ends at the next prompt; the first part is the banner.
    const parts = run.stdout.split('zelk: ').slice(1);
    if (parts.length < 3 * fens.length) throw new Error(`the engine answered ${parts.length} of ${3 * fens.length} commands`);
    return fens.map((fen, i) => {
        const divide = parts[3 * i + 1];
        const show = parts[3 * i + 2].split('\n').filter((l) => l !== '');
        const coordinates = divide
            .split('\n')
            .filter((l) => /^[a-h][1-8][a-h][1-8][qrbn]? 1$/.test(l))
            .map((l) => l.split(' ')[0]);
        const total = /Moves: (\d+)/.exec(divide);
        const announced = /^(\d+) legal moves:/.exec(show[0] ?? '');
        return {
            coordinates,
            annotated: splitAnnotated(show[1] ?? ''),
            counts: [total ? Number(total[1]) : -1, announced ? Number(announced[1]) : -1],
        };
    });
}

// The "show" list of each game position, reached by playing the game's moves on
// the engine's own board: only so do the rights that the moves end show.
function enginePlayedLists(positions) {
    const commands =
        'uci\n' +
        positions.map((p) => `position fen ${p.start}${p.moves ? ` moves ${p.moves}` : ''}\nshow\n`).join('') +
        'quit\n';
    const run = spawnSync(zelk, [], { input: commands, encoding: 'utf8', maxBuffer: 1 << 30 });
    if (run.status !== 0) throw new Error(`the engine ended with ${run.status}: ${run.stderr}`);
    if (run.stdout.includes('Illegal move')) throw new Error('the engine refused a move of a game');
    const parts = run.stdout.split(/\n(?=\d+ legal moves:\n)/).slice(1);
    if (parts.length !== positions.length)
        throw new Error(`the engine answered ${parts.length} of ${positions.length} show commands`);
    return parts.map((part) => {
        const lines = part.split('\n').filter((l) => l !== '');
        return { annotated: splitAnnotated(lines[1] ?? ''), count: Number(/^(\d+)/.exec(lines[0])[1]) };
    });
}

// ---- Comparison -------------------------------------------------------------

function sorted(list) {
    return [...list].sort();
}

function difference(a, b) {
    const rest = [...b];
    const only = [];
    for (const x of a) {
        const at = rest.indexOf(x);
        if (at === -1) only.push(x);
        else rest.splice(at, 1);
    }
    return only;
}

const stats = { cornerCaptures: 0 };
const published = publishedPositions();
const games = gamePositions(stats);
const fens = [...new Set([...published, ...games.map((g) => g.fen)])];
const engine = engineLists(fens);
const played = enginePlayedLists(games);
const expectedShow = new Map();

let failures = 0;
const tally = { castling: 0, enPassant: 0, promotion: 0, check: 0, noMoves: 0, lostWithPiecesHome: 0 };
fens.forEach((fen, i) => {
    const chess = new Chess(fen);
    const moves = legalMoves(chess);
    // divide names a promotion by its squares alone; show names the piece.
    const expectedCoordinates = moves.map((m) => m.from + m.to);
    const expectedAnnotated = moves.map((m) => annotatedText(chess, m));
    expectedShow.set(fen, expectedAnnotated);
    const got = engine[i];

    if (moves.some((m) => m.castling)) ++tally.castling;
    if (moves.some((m) => m.enPassant)) ++tally.enPassant;
    if (moves.some((m) => m.promotion)) ++tally.promotion;
    if (chess.inCheck()) ++tally.check;
    if (moves.length === 0) ++tally.noMoves;
    // King and rook at home without the right: where a stale right would show.
    const rights = fen.split(' ')[2];
    const home = (king, rook, letter) =>
        chess.get(king.square)?.type === 'k' && chess.get(king.square)?.color === king.color &&
        chess.get(rook)?.type === 'r' && chess.get(rook)?.color === king.color && !rights.includes(letter);
    if (home({ square: 'e1', color: 'w' }, 'h1', 'K') || home({ square: 'e1', color: 'w' }, 'a1', 'Q') ||
        home({ square: 'e8', color: 'b' }, 'h8', 'k') || home({ square: 'e8', color: 'b' }, 'a8', 'q'))
        ++tally.lostWithPiecesHome;

    const problems = [];
    const missing = difference(expectedCoordinates, got.coordinates);
    const extra = difference(got.coordinates, expectedCoordinates);
    if (missing.length || extra.length) problems.push(`moves missing: [${missing}] moves too many: [${extra}]`);
    const missingText = difference(expectedAnnotated, got.annotated);
    const extraText = difference(got.annotated, expectedAnnotated);
    if (missingText.length || extraText.length)
        problems.push(`show entries missing: [${missingText}] show entries too many: [${extraText}]`);
    if (got.counts[0] !== moves.length || got.counts[1] !== moves.length)
        problems.push(`counts: divide ${got.counts[0]}, show ${got.counts[1]}, chess.js ${moves.length}`);
    if (problems.length === 0) return;

    ++failures;
    if (failures > 25) return;
    console.log(`DIFFERENCE in ${fen}`);
    for (const p of problems) console.log(`  ${p}`);
    console.log(`  zelk divide:  ${sorted(got.coordinates).join(' ')}`);
    console.log(`  chess.js:     ${sorted(expectedCoordinates).join(' ')}`);
    console.log(`  zelk show:    ${sorted(got.annotated).join(' | ')}`);
    console.log(`  chess.js:     ${sorted(expectedAnnotated).join(' | ')}`);
});

// The same lists once more, for the positions the engine reached by playing.
games.forEach((game, i) => {
    const expected = expectedShow.get(game.fen);
    const got = played[i];
    const missing = difference(expected, got.annotated);
    const extra = difference(got.annotated, expected);
    if (missing.length === 0 && extra.length === 0 && got.count === expected.length) return;
    ++failures;
    if (failures > 25) return;
    console.log(`DIFFERENCE after playing: position fen ${game.start} moves ${game.moves}`);
    console.log(`  that is ${game.fen}`);
    console.log(`  show entries missing: [${missing}] show entries too many: [${extra}]`);
    console.log(`  zelk show:    ${sorted(got.annotated).join(' | ')}`);
    console.log(`  chess.js:     ${sorted(expected).join(' | ')}`);
});

console.log(
    `${fens.length} positions (${published.length} published and their children, ${games.length} from ` +
        `${gameCount} games, seed ${seed}, set up from FEN and reached by playing); ${stats.cornerCaptures} captures on a corner played; positions ` +
        `with castling ${tally.castling}, en passant ${tally.enPassant}, promotion ${tally.promotion}, ` +
        `check ${tally.check}, no moves ${tally.noMoves}, king and rook at home without the right ` +
        `${tally.lostWithPiecesHome}`,
);
if (failures > 0) {
    console.log(`FAIL: ${failures} positions where the engine and chess.js differ`);
    process.exit(1);
}
console.log('ok: every move list agrees with chess.js');
