#include "generators/classic_session.h"

#include <memory>

namespace tablewright {

int run_classic(const RunSettings& settings, Console& console, const GeneratorTraits& traits,
                ClassicCycle cycle) {
  const std::unique_ptr<TextReader> fpctq = open_schema(settings);
  // A file that one read brings in whole is read again at no cost: it needs no index.
  ClassicSession session{settings, console, SchemaFile(*fpctq, !fpctq->read_in_one_piece()), {}};
  return run_frame(settings, console, traits, *fpctq, [&session, cycle] { return cycle(session); });
}

std::string ask_value(Console& console, std::string_view prompt, int null) {
  std::string answer = console.ask_line(prompt);
  while (null == 1 && answer.empty()) answer = console.read_line();
  return answer;
}

}  // namespace tablewright
