// The engine's entry point: start-up, then the console until it ends.
#include "frontend/console.h"

int main() { return runEngine(); }
