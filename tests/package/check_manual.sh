#!/usr/bin/env bash
# Checks the manual page as the build fills it in: groff and man read it without a warning,
# and no placeholder is left unfilled.
set -uo pipefail

page=${1:?usage: check_manual.sh MANUAL_PAGE}
failures=0

fail() {
  echo "FAIL $1"
  [[ -s ${2:-/dev/null} ]] && sed 's/^/  /' "$2"
  failures=$((failures + 1))
}

warnings=$(mktemp)
trap 'rm -f "$warnings"' EXIT

if groff -man -ww -z "$page" 2>"$warnings" && [[ ! -s $warnings ]]; then
  echo "ok   groff -man -ww -z"
else
  fail "groff -man -ww -z" "$warnings"
fi

# Without man the check cannot run: one line says so, and under CI=true, which CI sets, it fails.
if ! command -v man >/dev/null; then
  if [[ ${CI:-} == true ]]; then
    fail "man --warnings -l: man not found, and CI=true (scripts/setup.sh installs man-db)"
  else
    echo "skip man --warnings -l: man not found (scripts/setup.sh installs man-db)"
  fi
elif MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$warnings" && [[ ! -s $warnings ]]; then
  echo "ok   man --warnings -l"
else
  fail "man --warnings -l" "$warnings"
fi

if grep -n '@[A-Za-z_]*@' "$page" >"$warnings"; then
  fail "placeholders left unfilled" "$warnings"
else
  echo "ok   every placeholder filled in"
fi

exit $((failures > 0))
