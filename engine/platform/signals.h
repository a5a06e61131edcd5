// Interrupt signals: GUIs of the xboard family interrupt their engines with
// SIGINT unless told otherwise, which must not end this engine.
#pragma once

// From now on an interrupt signal is ignored (where the platform has one).
void ignoreInterruptSignal();
