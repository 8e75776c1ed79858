#include "platform/ending_signals.h"

#include <initializer_list>

namespace tablewright {

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
  // Blocking, not a handler: a signal that came meanwhile is delivered when the mask is
  // restored, with the disposition it had, so it ends the run with its usual status (or stays
  // ignored where it was ignored), and nothing runs after it.
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace tablewright
