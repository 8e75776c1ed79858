/*
 * Checks how a SIGINT is noted while an InterruptCaught lives, and which call then reports it. The
 * tests raise the signal at different moments: before a question, during a wait for input, while
 * EndingSignalsHeld is in scope, or inside a line editor. The note is taken once:
 * throw_if_interrupted or a console question turns it into Interrupted, or else release returns
 * true for it. The action of SIGINT belongs to the whole process, so a test that sets it must put
 * it back for the tests after it.
 */
#include "platform/ending_signals.h"

#include "platform/console.h"
#include "platform/line_editor.h"
#include "scripted_console.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace tablewright {
namespace {

using testing::ScriptedConsole;

// SIGINT's action now: its handler, SIG_DFL or SIG_IGN.
void (*sigint_handler())(int) {
  struct sigaction current {};
  // With a null new action, sigaction changes nothing and only reports the current one.
  sigaction(SIGINT, nullptr, &current);
  return current.sa_handler;
}

TEST(InterruptCaught, NotesASigintInsteadOfEndingTheProgramUntilReleased) {
  // The test needs the default action at the start, because an ignored SIGINT would stay ignored
  // and never be noted.
  ASSERT_EQ(sigint_handler(), SIG_DFL);
  InterruptCaught caught;
  EXPECT_NE(sigint_handler(), SIG_DFL);
  // raise returns only after the handler has run, so the note is there for the next line. Under
  // the default action this would end the test program.
  std::raise(SIGINT);
  EXPECT_TRUE(caught.release());
  EXPECT_EQ(sigint_handler(), SIG_DFL);
  EXPECT_FALSE(caught.release());
}

TEST(InterruptCaught, ReleasedWithoutASigintSaysSo) {
  InterruptCaught caught;
  EXPECT_FALSE(caught.release());
  EXPECT_EQ(sigint_handler(), SIG_DFL);
}

TEST(InterruptCaught, ANotedSigintIsThrownOnceAsInterrupted) {
  InterruptCaught caught;
  EXPECT_NO_THROW(throw_if_interrupted());
  std::raise(SIGINT);
  EXPECT_THROW(throw_if_interrupted(), Interrupted);
  // The throw above took the note, so neither this call nor release finds one.
  EXPECT_NO_THROW(throw_if_interrupted());
  EXPECT_FALSE(caught.release());
}

TEST(InterruptCaught, AnIgnoredSigintStaysIgnored) {
  std::signal(SIGINT, SIG_IGN);
  {
    InterruptCaught caught;
    EXPECT_EQ(sigint_handler(), SIG_IGN);
    std::raise(SIGINT);
    EXPECT_NO_THROW(throw_if_interrupted());
    EXPECT_FALSE(caught.release());
  }
  EXPECT_EQ(sigint_handler(), SIG_IGN);
  // Puts the default back, which other tests here assert before or after their own work.
  std::signal(SIGINT, SIG_DFL);
}

TEST(InterruptCaught, ASigintHeldWhileAStatementIsWrittenIsNotedOnceItIsWhole) {
  InterruptCaught caught;
  {
    // While this object lives the signal is kept back, so the check inside the block finds no
    // note. It arrives when the block ends, before release is asked.
    const EndingSignalsHeld held;
    std::raise(SIGINT);
    EXPECT_NO_THROW(throw_if_interrupted());
  }
  EXPECT_TRUE(caught.release());
}

TEST(InterruptCaught, AQuestionAfterANotedSigintIsNotAskedAndThrows) {
  ScriptedConsole console("answer\n");
  InterruptCaught caught;
  std::raise(SIGINT);
  EXPECT_THROW(console->ask_line("\nQuestion? "), Interrupted);
  // The check comes before the prompt is printed, so an interrupted question leaves no trace on
  // the screen.
  EXPECT_EQ(console.printed(), "");
  // The answer waits for the next question.
  EXPECT_EQ(console->ask_line("\nQuestion? "), "answer");
  EXPECT_FALSE(caught.release());
}

TEST(InterruptCaught, ASigintEndsAReadThatWaitsForAnAnswer) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::FILE* in = ::fdopen(ends[0], "r");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(in, nullptr);
  {
    Console console(in, out, err);
    InterruptCaught caught;
    // Nothing is ever typed: only the signal ends the wait.
    const pthread_t reader = pthread_self();
    // pthread_kill aims at the reading thread, since a signal sent to the whole process could be
    // handled by the other thread and leave the read waiting. The pause lets ask_line reach its
    // read first.
    std::thread interrupter([reader] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      pthread_kill(reader, SIGINT);
    });
    EXPECT_THROW(console.ask_line("\nQuestion? "), Interrupted);
    interrupter.join();
    EXPECT_FALSE(caught.release());
  }
  // This also closes ends[0], which the stream took over, so only ends[1] is closed by number.
  std::fclose(in);
  ::close(ends[1]);
  std::fclose(out);
  std::fclose(err);
}

// Writes `keys` to `fd` after a while unless stopped first: a wait that should have ended at
// once then ends anyway, and the test fails instead of hanging.
class LateKeys {
 public:
  LateKeys(int fd, std::string keys)
      : typist_([this, fd, keys = std::move(keys)] {
          std::unique_lock lock(mutex_);
          // wait_for returns the value of stop_, so the keys are written only when three seconds
          // pass without a stop.
          if (!stopped_.wait_for(lock, std::chrono::seconds(3), [this] { return stop_; })) {
            EXPECT_EQ(::write(fd, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
          }
        }) {}
  LateKeys(const LateKeys&) = delete;
  LateKeys& operator=(const LateKeys&) = delete;
  // The flag is set under the lock so that the typist cannot miss it between its check and its
  // wait. The join ends all use of the members before they are destroyed.
  ~LateKeys() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_one();
    typist_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  // Declared last, so that the mutex, the condition and the flag exist before the thread starts to
  // use them.
  std::thread typist_;
};

TEST(InterruptCaught, ASigintNotedBeforeAWaitForInputEndsItAtOnce) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    InterruptCaught caught;
    const LateKeys late(ends[1], "x");
    std::raise(SIGINT);
    // False means the wait ended without input. If the signal were missed, the late "x" would make
    // this true after three seconds.
    EXPECT_FALSE(await_input(ends[0]));
    EXPECT_THROW(throw_if_interrupted(), Interrupted);
  }
  // Without a SIGINT the wait ends with the input.
  ASSERT_EQ(::write(ends[1], "y", 1), 1);
  EXPECT_TRUE(await_input(ends[0]));
  ::close(ends[0]);
  ::close(ends[1]);
}

#ifdef TABLEWRIGHT_LINE_EDITOR
TEST(InterruptCaught, ASigintNotedBeforeTheLineEditorReadsEndsItsLine) {
  int terminal = -1;
  int typist = -1;
  ASSERT_EQ(::openpty(&typist, &terminal, nullptr, nullptr, nullptr), 0);
  std::FILE* in = ::fdopen(terminal, "r");
  // The output gets its own copy of the descriptor, because each stream closes the one it holds.
  std::FILE* out = ::fdopen(::dup(terminal), "w");
  ASSERT_TRUE(in != nullptr && out != nullptr);
  {
    // The editor uses both streams, so it lives in this block and is gone before they are closed.
    const std::unique_ptr<LineSource> editor = open_line_editor(in, out, out);
    ASSERT_NE(editor, nullptr);
    InterruptCaught caught;
    // A carriage return is what the Enter key sends on a terminal.
    const LateKeys late(typist, "typed\r");
    // Noted after the question's own check, before the editor reads a key.
    std::raise(SIGINT);
    EXPECT_THROW(editor->read_line("> ", nullptr, true), Interrupted);
    EXPECT_FALSE(caught.release());
  }
  std::fclose(in);
  std::fclose(out);
  ::close(typist);
}
#endif

// A line editor stand-in in whose reading a SIGINT comes, and which then lets a line through.
class InterruptedSource : public LineSource {
 public:
  std::optional<std::string> read_line(std::string_view /*prompt*/, Completions* /*completions*/,
                                       bool /*recall*/) override {
    std::raise(SIGINT);
    return std::string("typed");
  }
};

TEST(InterruptCaught, ALineThatTheEditorLetsThroughAfterASigintIsDropped) {
  ScriptedConsole console("");
  InterruptedSource source;
  console->set_line_source(&source);
  InterruptCaught caught;
  EXPECT_THROW(console->ask_line("\nQuestion? "), Interrupted);
  EXPECT_THROW(console->ask_letter("\nDone?(N/y/u)"), Interrupted);
  EXPECT_FALSE(caught.release());
  // The source is destroyed before the console, so it is detached first and the console keeps no
  // pointer to it.
  console->set_line_source(nullptr);
}

TEST(InterruptCaught, WithoutItANoteIsNeverThrown) {
  ScriptedConsole console("answer\n");
  EXPECT_EQ(console->ask_line("\nQuestion? "), "answer");
  EXPECT_FALSE(console->reads_terminal());
}

}  // namespace
}  // namespace tablewright
