#include "platform/ending_signals.h"

#include <poll.h>

#include <cerrno>
#include <initializer_list>

namespace tablewright {
namespace {

// Whether an InterruptCaught has SIGINT noted here, and whether a SIGINT came since.
bool catching = false;
volatile std::sig_atomic_t interrupt_noted = 0;

void note_interrupt(int /*signal*/) { interrupt_noted = 1; }

// The noting action: a call that the signal meets is made again, as if it had not come, so
// that no write to the screen or to a file fails because of it.
struct sigaction noting() {
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return action;
}

}  // namespace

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

InterruptCaught::InterruptCaught() {
  if (catching) return;
  struct sigaction current {};
  // Only a SIGINT that would end the program is taken over: an ignored one stays ignored.
  if (sigaction(SIGINT, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
      current.sa_handler != SIG_DFL) {
    return;
  }
  interrupt_noted = 0;
  const struct sigaction action = noting();
  catching_ = catching = sigaction(SIGINT, &action, &previous_) == 0;
}

InterruptCaught::~InterruptCaught() { release(); }

bool InterruptCaught::release() {
  if (!catching_) return false;
  sigaction(SIGINT, &previous_, nullptr);
  catching_ = catching = false;
  // Read once the action is back: a SIGINT that came up to then is noted, and any later one
  // ends the program.
  const bool noted = interrupt_noted != 0;
  interrupt_noted = 0;
  return noted;
}

bool await_input(int fd) {
  sigset_t interrupt;
  sigemptyset(&interrupt);
  sigaddset(&interrupt, SIGINT);
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &interrupt, &previous);
  pollfd waiting{fd, POLLIN, 0};
  // SIGINT comes through only inside ppoll, so one that came before it is seen here first.
  while (interrupt_noted == 0) {
    if (::ppoll(&waiting, 1, nullptr, &previous) >= 0 || errno != EINTR) break;
  }
  const bool noted = interrupt_noted != 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return !noted;
}

void throw_if_interrupted() {
  if (interrupt_noted == 0) return;
  interrupt_noted = 0;
  throw Interrupted();
}

}  // namespace tablewright
