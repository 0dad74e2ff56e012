#pragma once

// Marks the functions that the multimedia and vision library exports; everything else stays
// hidden.
#define OLMO_EXPORT __attribute__((visibility("default")))
