# One line per game of an xboard games file (PGN): zelk's colour, the result,
# the number of moves and the comment that says how the game ended, joined by
# "|". Used by the GUI match tests and the soak.
function finish() {
    if (result == "") return
    ending = ""
    if (match(text, /\{[^{}]*\}[ \n]*(1-0|0-1|1\/2-1\/2|\*)[ \n]*$/)) {
        ending = substr(text, RSTART + 1, RLENGTH)
        sub(/\}.*/, "", ending)
    }
    moves = 0
    n = split(text, words, /[ \n]+/)
    for (i = 1; i <= n; i++) if (words[i] ~ /^[0-9]+\.$/) moves = words[i] + 0
    print colour "|" result "|" moves "|" ending
    result = ""; text = ""
}
/^\[Event / { finish() }
/^\[White "zelk"\]/ { colour = "White" }
/^\[Black "zelk"\]/ { colour = "Black" }
/^\[Result / { result = $2; gsub(/[]"]/, "", result) }
!/^\[/ { text = text " " $0 }
END { finish() }
