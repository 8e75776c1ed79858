#!/usr/bin/env bash
# Loads the bash completion of tablewright and asks it for completions the way the shell does:
# the options for a word that begins with a dash, file names for any other word.
set -uo pipefail

script=${1:?usage: check_completion.sh COMPLETION_SCRIPT}
# shellcheck source=/dev/null
source "$script" || { echo "FAIL sourcing $script"; exit 1; }

registered=$(complete -p tablewright 2>&1)
if [[ ! $registered =~ -F\ ([^ ]+)\ tablewright$ ]]; then
  echo "FAIL complete -p tablewright: $registered"
  exit 1
fi
complete_function=${BASH_REMATCH[1]}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch shop.sql "shop notes.txt" other.sql
mkdir schemas

failures=0
# expect NAME EXPECTED WORD...: completes the last WORD; EXPECTED holds one offer per line.
# With CWORD set, completes the word at that index instead.
expect() {
  local name=$1 expected=$2
  shift 2
  COMP_WORDS=("$@")
  COMP_CWORD=${CWORD:-$(($# - 1))}
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$complete_function" tablewright "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  local actual
  actual=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort)
  expected=$(printf '%s\n' "$expected" | LC_ALL=C sort)
  if [[ $actual == "$expected" ]]; then
    echo "ok   $name"
  else
    echo "FAIL $name"
    echo "  expected: ${expected//$'\n'/ | }"
    echo "  actual:   ${actual//$'\n'/ | }"
    failures=$((failures + 1))
  fi
}

long_options=$'--insert-query\n--update-query\n--delete-query\n--append-file\n--print-stdout'
long_options+=$'\n--dialect=\n--transaction'
alone=$'\n--help\n--version'

expect "a long option from its start" "--insert-query" tablewright --ins
expect "every long option after two dashes" "$long_options$alone" tablewright --
expect "every option in both forms after one dash" $'-i\n-u\n-d\n-a\n-p\n'"$long_options$alone" \
  tablewright -
expect "--help as the one argument" "--help" tablewright --he
expect "no --help or --version after another argument" "$long_options" tablewright -i --
CWORD=1 expect "no --help or --version before another argument" "" tablewright --he shop.sql
expect "an option after other arguments" "--print-stdout" tablewright -i shop.sql --pr
expect "an unknown option offers nothing" "" tablewright --x
expect "--dialect= from its start" "--dialect=" tablewright -i --dia
expect "--transaction from its start" "--transaction" tablewright --dialect=sqlite -i --tr
expect "dialect names in one word" $'--dialect=postgresql\n--dialect=postgres' tablewright --dialect=po
expect "dialect names after a split at =" $'mariadb\nmysql\npostgresql\npostgres\nsqlite' \
  tablewright --dialect =
expect "a dialect name after a split at =" "sqlite" tablewright --dialect = sq
expect "a dialect name as the word after --dialect" $'postgresql\npostgres' \
  tablewright -i --dialect po
expect "every dialect name after --dialect" $'mariadb\nmysql\npostgresql\npostgres\nsqlite' \
  tablewright --dialect ""
expect "file names, a blank kept inside one name" $'shop.sql\nshop notes.txt' tablewright -i sho
expect "a directory" "schemas" tablewright -d -p sch

exit $((failures > 0))
