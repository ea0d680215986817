#pragma once
// The error box: where errors escaping a handler are shown.

// Makes the error box the destination of reportError().
void installErrorBox();
