#pragma once

// FMSYNTH_NONBLOCKING marks a function that runs on the audio thread: it must not
// allocate or free memory, lock, log, wait or call anything that might. Clang
// checks the mark while compiling (-Wfunction-effects: the function may only
// call functions so marked or whose bodies it can see and verify) and, under
// -fsanitize=realtime, at run time: any such call made inside aborts the run.
// Other compilers see nothing. It goes where an attribute of the function's
// type goes: after the parameters and qualifiers, before `override` or a body.
#if defined(__clang__)
#define FMSYNTH_NONBLOCKING [[clang::nonblocking]]
#else
#define FMSYNTH_NONBLOCKING
#endif
