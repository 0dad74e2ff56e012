#pragma once

#include "model/brivak_global.h"

// File helpers for model code. Stateless; they report by their result only.
extern "C" {

// Fixed slot sizes of the name tables of GetDirFileNames.
enum { SIM_FILE_EXT_LEN = 12, SIM_FILE_PATH_LEN = 1024 };

// Lists the non-hidden entries of a folder whose extension (the text after the first dot) is in
// the extension table (any extension when the count is 0 or less) as "folder/name" into the
// result table, in the order the folder yields them. With recursive set, dotless entries that
// are folders are listed into the following slots; a folder already being listed (a symlink
// cycle) is not entered again. Paths that do not fit a slot are left out. Returns the number of
// entries written.
BRIVAK_EXPORT int GetDirFileNames(const char* folder, const char extensions[][SIM_FILE_EXT_LEN],
    int extensionCount, char results[][SIM_FILE_PATH_LEN], int capacity, bool recursive);

// Replaces every occurrence of a character before the terminator.
BRIVAK_EXPORT void ReplaceCharInString(char* text, char find, char replacement);
}
