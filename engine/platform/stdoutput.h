// Whether standard output still reaches a reader. Standard output is written
// through stdout alone; this only asks about it.
#pragma once

// True once a write to standard output has failed, or (where the platform can
// tell without writing) once nothing can ever read it again: the reading end
// of its pipe or socket has closed.
bool standardOutputLost();
