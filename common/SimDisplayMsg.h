#pragma once

// The one message callback shared by all four libraries: text as NUL-terminated Latin-1 bytes,
// message level (0 plain, 1 information, 2 warning, 3 error), a time stamp and the
// suppress-repeat flag. The application registers its handler with each library.
using SimDisplayMsgFunc
    = void (*)(const char* text, int level, unsigned long time, unsigned char suppressRepeat);
