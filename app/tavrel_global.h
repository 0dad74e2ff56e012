#pragma once

// Marks the functions that the application library exports (its main); everything else stays
// hidden.
#define TAVREL_EXPORT __attribute__((visibility("default")))
