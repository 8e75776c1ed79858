#pragma once

namespace tablewright {

/// Readies the process before anything is opened, read or written: a closed descriptor 0, 1
/// or 2 is opened on /dev/null, read-only, so that no file of the program takes its number (a
/// closed standard input then reads as the end of the input, and a closed standard output or
/// error still fails every write), and a file-size limit makes a write fail instead of ending
/// the program. Failing to open /dev/null is fatal.
void prepare_process();

}  // namespace tablewright
