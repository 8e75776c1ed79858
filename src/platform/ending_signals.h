#pragma once

#include <csignal>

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

}  // namespace tablewright
