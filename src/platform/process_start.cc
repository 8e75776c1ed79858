#include "platform/process_start.h"

#include <csignal>

namespace tablewright {

void prepare_process() {
  // A write past the limit then fails with EFBIG, like any other failed write.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tablewright
