"""The rules of chess, on their own: positions from FEN, legal moves in
coordinate text, making moves, and FEN out again. The session fuzzer judges the
engine's moves with it, so it shares no code with the engine."""

FILES = "abcdefgh"
KNIGHT = ((1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2))
KING = ((1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1))
ROOK_LINES = ((1, 0), (-1, 0), (0, 1), (0, -1))
BISHOP_LINES = ((1, 1), (1, -1), (-1, 1), (-1, -1))

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


def square_name(file, rank):
    return FILES[file] + str(rank + 1)


def parse_square(text):
    return FILES.index(text[0]), int(text[1]) - 1


class Board:
    """A position: board[file][rank] holds a piece letter (upper case White) or '.'."""

    def __init__(self, fen=START):
        fields = fen.split()
        if len(fields) < 4:
            raise ValueError("FEN needs at least four fields")
        rows = fields[0].split("/")
        if len(rows) != 8:
            raise ValueError("FEN needs eight ranks")
        self.board = [["."] * 8 for _ in range(8)]
        for i, row in enumerate(rows):
            rank = 7 - i
            file = 0
            for c in row:
                if c.isdigit():
                    file += int(c)
                elif c in "KQRBNPkqrbnp":
                    if file > 7:
                        raise ValueError("rank too long")
                    self.board[file][rank] = c
                    file += 1
                else:
                    raise ValueError("bad placement character")
            if file != 8:
                raise ValueError("rank of wrong length")
        if fields[1] not in ("w", "b"):
            raise ValueError("bad side")
        self.white = fields[1] == "w"
        self.castling = "" if fields[2] == "-" else fields[2]
        if any(c not in "KQkq" for c in self.castling):
            raise ValueError("bad castling")
        self.ep = None if fields[3] == "-" else parse_square(fields[3])
        self.halfmove = int(fields[4]) if len(fields) > 4 else 0
        self.fullmove = int(fields[5]) if len(fields) > 5 else 1
        for colour in "Kk":
            if sum(col.count(colour) for col in self.board) != 1:
                raise ValueError("each side needs one king")
        # Rights the board cannot have are dropped.
        keep = ""
        for right, king, rook in (("K", (4, 0, "K"), (7, 0, "R")), ("Q", (4, 0, "K"), (0, 0, "R")),
                                  ("k", (4, 7, "k"), (7, 7, "r")), ("q", (4, 7, "k"), (0, 7, "r"))):
            if right in self.castling and self.at(king[0], king[1]) == king[2] and self.at(rook[0], rook[1]) == rook[2]:
                keep += right
        self.castling = keep
        if self.in_check(not self.white):
            raise ValueError("the side not to move is in check")

    def copy(self):
        other = Board.__new__(Board)
        other.board = [col[:] for col in self.board]
        other.white = self.white
        other.castling = self.castling
        other.ep = self.ep
        other.halfmove = self.halfmove
        other.fullmove = self.fullmove
        return other

    def at(self, file, rank):
        if 0 <= file < 8 and 0 <= rank < 8:
            return self.board[file][rank]
        return None

    @staticmethod
    def is_own(piece, white):
        return piece not in (None, ".") and piece.isupper() == white

    def king(self, white):
        target = "K" if white else "k"
        for f in range(8):
            for r in range(8):
                if self.board[f][r] == target:
                    return f, r
        return None

    def attacked(self, file, rank, by_white):
        """True when the square is attacked by a piece of the given side."""
        pawn_rank = rank - 1 if by_white else rank + 1
        for df in (-1, 1):
            if self.at(file + df, pawn_rank) == ("P" if by_white else "p"):
                return True
        for df, dr in KNIGHT:
            if self.at(file + df, rank + dr) == ("N" if by_white else "n"):
                return True
        for df, dr in KING:
            if self.at(file + df, rank + dr) == ("K" if by_white else "k"):
                return True
        for lines, kinds in ((ROOK_LINES, "RQ"), (BISHOP_LINES, "BQ")):
            for df, dr in lines:
                f, r = file + df, rank + dr
                while self.at(f, r) == ".":
                    f, r = f + df, r + dr
                piece = self.at(f, r)
                if piece not in (None, ".") and piece.isupper() == by_white and piece.upper() in kinds:
                    return True
        return False

    def in_check(self, white):
        king = self.king(white)
        return king is not None and self.attacked(king[0], king[1], not white)

    def pseudo_moves(self):
        white = self.white
        moves = []
        forward = 1 if white else -1
        last = 7 if white else 0
        for f in range(8):
            for r in range(8):
                piece = self.board[f][r]
                if not self.is_own(piece, white):
                    continue
                kind = piece.upper()
                here = square_name(f, r)
                if kind == "P":
                    targets = []
                    if self.at(f, r + forward) == ".":
                        targets.append((f, r + forward))
                        if r == (1 if white else 6) and self.at(f, r + 2 * forward) == ".":
                            targets.append((f, r + 2 * forward))
                    for df in (-1, 1):
                        target = self.at(f + df, r + forward)
                        if target not in (None, ".") and target.isupper() != white:
                            targets.append((f + df, r + forward))
                        elif self.ep == (f + df, r + forward) and target == ".":
                            behind = self.at(f + df, r)
                            if behind == ("p" if white else "P"):
                                targets.append((f + df, r + forward))
                    for tf, tr in targets:
                        text = here + square_name(tf, tr)
                        if tr == last:
                            moves.extend(text + p for p in "qrbn")
                        else:
                            moves.append(text)
                elif kind in "NK":
                    for df, dr in (KNIGHT if kind == "N" else KING):
                        target = self.at(f + df, r + dr)
                        if target is not None and not self.is_own(target, white):
                            moves.append(here + square_name(f + df, r + dr))
                else:
                    lines = {"R": ROOK_LINES, "B": BISHOP_LINES, "Q": ROOK_LINES + BISHOP_LINES}[kind]
                    for df, dr in lines:
                        tf, tr = f + df, r + dr
                        while self.at(tf, tr) == ".":
                            moves.append(here + square_name(tf, tr))
                            tf, tr = tf + df, tr + dr
                        target = self.at(tf, tr)
                        if target not in (None, ".") and target.isupper() != white:
                            moves.append(here + square_name(tf, tr))
        # Castling: rights, empty squares between, and no attacked square on the king's way.
        rank = 0 if white else 7
        if self.at(4, rank) == ("K" if white else "k") and not self.attacked(4, rank, not white):
            for right, rook_file, between, passed in (("K", 7, (5, 6), (5, 6)), ("Q", 0, (1, 2, 3), (3, 2))):
                if (right if white else right.lower()) not in self.castling:
                    continue
                if self.at(rook_file, rank) != ("R" if white else "r"):
                    continue
                if any(self.at(bf, rank) != "." for bf in between):
                    continue
                if any(self.attacked(pf, rank, not white) for pf in passed):
                    continue
                moves.append(square_name(4, rank) + square_name(6 if rook_file == 7 else 2, rank))
        return moves

    def legal_moves(self):
        result = []
        for move in self.pseudo_moves():
            after = self.copy()
            after.apply(move)
            if not after.in_check(self.white):
                result.append(move)
        return result

    def apply(self, move):
        """Plays a move in coordinate text, assumed to be legal."""
        (ff, fr), (tf, tr) = parse_square(move[0:2]), parse_square(move[2:4])
        piece = self.board[ff][fr]
        captured = self.board[tf][tr]
        kind = piece.upper()
        self.board[ff][fr] = "."
        if kind == "P" and (tf, tr) == self.ep and captured == ".":
            self.board[tf][fr] = "."
            captured = "p"
        if kind == "P" and len(move) > 4:
            piece = move[4].upper() if piece.isupper() else move[4].lower()
        self.board[tf][tr] = piece
        if kind == "K" and abs(tf - ff) == 2:
            rook_from, rook_to = (7, 5) if tf == 6 else (0, 3)
            self.board[rook_to][tr] = self.board[rook_from][tr]
            self.board[rook_from][tr] = "."
        self.ep = (ff, (fr + tr) // 2) if kind == "P" and abs(tr - fr) == 2 else None
        lost = ""
        for square, rights in (((4, 0), "KQ"), ((7, 0), "K"), ((0, 0), "Q"), ((4, 7), "kq"), ((7, 7), "k"), ((0, 7), "q")):
            if square in ((ff, fr), (tf, tr)):
                lost += rights
        self.castling = "".join(c for c in self.castling if c not in lost)
        self.halfmove = 0 if kind == "P" or captured != "." else self.halfmove + 1
        if not self.white:
            self.fullmove += 1
        self.white = not self.white

    def fen(self):
        rows = []
        for rank in range(7, -1, -1):
            row, empty = "", 0
            for file in range(8):
                piece = self.board[file][rank]
                if piece == ".":
                    empty += 1
                    continue
                if empty:
                    row, empty = row + str(empty), 0
                row += piece
            rows.append(row + (str(empty) if empty else ""))
        ep = square_name(*self.ep) if self.ep else "-"
        return "%s %s %s %s %d %d" % ("/".join(rows), "w" if self.white else "b", self.castling or "-", ep,
                                      self.halfmove, self.fullmove)


def perft(board, depth):
    if depth == 0:
        return 1
    total = 0
    for move in board.legal_moves():
        after = board.copy()
        after.apply(move)
        total += perft(after, depth - 1)
    return total
