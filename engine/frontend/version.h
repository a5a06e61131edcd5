// The engine's version text, written only here: the console banner, help and
// ver, the UCI identification and the xboard name show it, and the package
// build reads its version from this line.
#pragma once

inline constexpr char engineVersion[] = "0.0344";
