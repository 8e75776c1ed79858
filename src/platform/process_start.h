#pragma once

namespace tablewright {

/// Readies the process before anything is opened, read or written: a file-size limit makes a
/// write fail instead of ending the program.
void prepare_process();

}  // namespace tablewright
