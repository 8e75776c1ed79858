#pragma once

#include <csignal>
#include <exception>

namespace tablewright {

/// While it lives, the signals that end the program from outside (SIGINT, SIGTERM, SIGHUP,
/// SIGQUIT) wait: one that comes meanwhile takes effect, the usual way, as soon as it ends.
/// Whatever is done in its lifetime is therefore done whole before the program ends.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
  /// Lets the held signals through again; a waiting one ends the program here.
  ~EndingSignalsHeld();

 private:
  sigset_t previous_{};
};

/// Thrown by a read of the console once an `InterruptCaught` has noted a SIGINT.
class Interrupted : public std::exception {
 public:
  [[nodiscard]] const char* what() const noexcept override { return "interrupted"; }
};

/// Ctrl-C as "drop what is being asked" rather than "end the program". While it lives, and only
/// where SIGINT would end the program (its action is the default one; one that the caller
/// ignored stays ignored), a SIGINT is noted instead: the console's next read, or the one that
/// waits for input then, throws `Interrupted`. The other ending signals keep their ways, and so
/// does `EndingSignalsHeld`: a SIGINT held while a statement is written is noted once it is
/// whole. Calls that the signal meets on the way are made again, as if it had not come; only
/// `await_input` returns early.
class InterruptCaught {
 public:
  InterruptCaught();
  InterruptCaught(const InterruptCaught&) = delete;
  InterruptCaught& operator=(const InterruptCaught&) = delete;
  /// As `release`.
  ~InterruptCaught();

  /// From now on a SIGINT ends the program again, as it did before; whether one was noted
  /// meanwhile (and not yet thrown as `Interrupted`). A second call does nothing and says false.
  bool release();

 private:
  struct sigaction previous_ {};
  bool catching_ = false;
};

/// Waits until `fd` has something to read (input, its end, or an error that the read then
/// reports) and says true, or says false once an `InterruptCaught` has noted a SIGINT, which
/// stays noted. A SIGINT that came before the wait began counts as much as one during it, so
/// that no read waits for input after a Ctrl-C. Other signals that come meanwhile leave it
/// waiting.
bool await_input(int fd);

/// Throws `Interrupted` when an `InterruptCaught` has noted a SIGINT that was not thrown yet.
void throw_if_interrupted();

}  // namespace tablewright
