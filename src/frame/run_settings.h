#pragma once

#include <memory>
#include <string>

namespace tablewright::dialects {
class SqlDialect;
}  // namespace tablewright::dialects

namespace tablewright {

/// What the command line fixed for the run; written once, then only read.
struct RunSettings {
  std::string ctqfile;         ///< path of the CREATE TABLE file
  std::string out;             ///< path of the output file; empty when none is used
  bool useoutputfile = true;   ///< statements may go into the output file
  bool printstdout = false;    ///< statements are shown on the screen
  bool appendfile = false;     ///< the output file is appended to, not emptied
  bool transaction = false;    ///< the run's statements stand inside one transaction (dialect mode)
};

}  // namespace tablewright
