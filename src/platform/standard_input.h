#pragma once

#include <cstdio>

namespace tablewright {

/// Standard input read the way the CREATE TABLE file is: carriage returns are dropped and a
/// Ctrl-Z byte ends the input, so answer files made on DOS read like any others. A read that
/// finds nothing yet waits for input; any other read error is fatal.
class StandardInput {
 public:
  explicit StandardInput(std::FILE* in) : in_(in) {}

  /// The next character (0 to 255), or EOF once the input has ended; the end then stays, and
  /// nothing after a Ctrl-Z is ever read.
  int get();

 private:
  std::FILE* in_;
  bool ended_ = false;
};

/// After a read of standard input (descriptor `fd`) failed with `error`: an interrupted read
/// returns at once, one that found no input yet waits until there is some, and any other error
/// is fatal ("Couldn't read standard input"), so that a failure is never taken for the end.
/// A SIGINT that an `InterruptCaught` noted meanwhile throws `Interrupted` instead.
void wait_after_read_error(int fd, int error);

}  // namespace tablewright
