# Stands in for a test that cannot run on this machine (cmake -DREASON=... -P unavailable.cmake):
# one line that CTest takes for a skip, or under CI=true, which CI sets, a failure that gives
# the same reason, so that a check cannot go quiet there.
if("$ENV{CI}" STREQUAL "true")
  message(FATAL_ERROR "cannot run here, and CI=true: ${REASON}")
endif()
message(STATUS "skipped: ${REASON}")
