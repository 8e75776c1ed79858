#pragma once

#include <stdexcept>
#include <string>

namespace tablewright {

/// Where the message of a fatal error is printed.
enum class Channel { standard_error, standard_output };

/// Exit statuses of the program.
inline constexpr int exit_done = 0;
inline constexpr int exit_failure = 1;
inline constexpr int exit_output_failure = 2;

/// Ends the run: `main` prints `message` on `channel` and returns `status`.
/// Whoever meets a fatal condition throws this; nothing else prints errors or exits.
class FatalError : public std::runtime_error {
 public:
  FatalError(const std::string& message, int status, Channel channel = Channel::standard_error)
      : std::runtime_error(message), status_(status), channel_(channel) {}

  /// The exit status the run ends with.
  [[nodiscard]] int status() const noexcept { return status_; }
  /// The stream the message belongs on.
  [[nodiscard]] Channel channel() const noexcept { return channel_; }

 private:
  int status_;
  Channel channel_;
};

}  // namespace tablewright
