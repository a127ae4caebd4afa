// The link library's one reset. Each file of the link resets the globals it
// defines next to their definitions; a new file with globals adds its reset
// here.
#pragma once

// Every global of the link back to its state at program load. Window thread,
// with no link thread running.
void ResetLinkGlobals();
