#!/usr/bin/env bash
# Installs, on a Debian machine, every package that building Tablewright, its optional features,
# its tests and its CI need. Run it as root, or as a user who may use sudo. It can be run again:
# what is installed already stays as it is.
set -euo pipefail

packages=(
  # The build, and line editing at the prompts (found through pkg-config).
  cmake ninja-build g++ pkg-config libedit-dev
  # The tests: unit tests, end-to-end and terminal tests, the manual page check.
  libgtest-dev python3 groff-base man-db strace
  # The Debian package: its dependencies read from the program, and lintian's verdict on it.
  dpkg-dev lintian
  # The installed completion at work in an interactive shell.
  bash-completion
  # The benchmarks, and the peak memory that scripts/bench_e2e.py reports.
  libbenchmark-dev time
  # Static analysis, the fuzz targets and the sanitizer builds.
  clang clang-tidy cppcheck libclang-rt-dev
  # Database servers and their clients, for the tests that run the statements on them.
  mariadb-server mariadb-client postgresql postgresql-client sqlite3
)

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "setup.sh: run this as root, or install sudo" >&2
  exit 1
fi

# sudo drops the environment, so the variable is handed to apt-get through env. Another apt-get
# at work on the machine is waited for rather than failed on.
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
"${apt_get[@]}" update
"${apt_get[@]}" install -y --no-install-recommends "${packages[@]}"
