#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace tablewright {

/// Standard input read the way the CREATE TABLE file is: carriage returns are dropped and a
/// Ctrl-Z byte ends the input, so answer files made on DOS read like any others. A read that
/// finds nothing yet waits for input; any other read error is fatal.
class StandardInput {
 public:
  explicit StandardInput(std::FILE* in);

  /// The next character (0 to 255), or EOF once the input has ended; the end then stays, and
  /// nothing after a Ctrl-Z is ever read. A SIGINT that an `InterruptCaught` noted throws
  /// `Interrupted` instead of waiting for more input.
  int get();

 private:
  // Reads what the descriptor has next into the buffer; false at the end of the input.
  bool refill();
  // The same for a stream without a descriptor, one in memory.
  bool refill_from_stream();

  // Read from the descriptor, not through the stream, so that a wait for input is always one
  // that a Ctrl-C ends: the stream's own buffer could hide whether there is input yet.
  std::FILE* in_;
  int fd_;
  std::vector<unsigned char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
};

/// After a read of standard input (descriptor `fd`) failed with `error`: an interrupted read
/// returns at once, one that found no input yet waits until there is some, and any other error
/// is fatal ("Couldn't read standard input"), so that a failure is never taken for the end.
/// A SIGINT that an `InterruptCaught` noted meanwhile throws `Interrupted` instead.
void wait_after_read_error(int fd, int error);

}  // namespace tablewright
