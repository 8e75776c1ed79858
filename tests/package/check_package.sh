#!/usr/bin/env bash
# Builds the Debian package from a built build directory, lists its contents, has lintian judge
# it, unpacks it into a temporary directory and runs the unpacked program on the packaged
# example schema with scripted answers, comparing what it prints and writes byte for byte.
set -euo pipefail

build=$(cd "${1:?usage: check_package.sh BUILD_DIRECTORY}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL $*" >&2
  exit 1
}

# Shows where two files differ, with every line end visible.
same_bytes() {
  local what=$1 expected=$2 actual=$3
  if ! cmp -s "$expected" "$actual"; then
    echo "FAIL $what differs (expected, then actual):" >&2
    cat -A "$expected" >&2
    echo "----" >&2
    cat -A "$actual" >&2
    exit 1
  fi
  echo "ok   $what"
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
packages=("$work"/out/*.deb)
[[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || fail "expected one .deb, got: ${packages[*]}"
deb=${packages[0]}
echo "ok   built $(basename "$deb")"

dpkg-deb -c "$deb" | tee "$work/contents"
# The package holds these files and nothing else.
awk '$1 ~ /^-/ {print $6}' "$work/contents" | LC_ALL=C sort >"$work/files"
printf '%s\n' ./usr/bin/tablewright \
  ./usr/share/bash-completion/completions/tablewright \
  ./usr/share/doc/tablewright/changelog.gz \
  ./usr/share/doc/tablewright/copyright \
  ./usr/share/doc/tablewright/examples/shop.sql \
  ./usr/share/man/man1/tablewright.1.gz | LC_ALL=C sort >"$work/expected_files"
same_bytes "files in the package" "$work/expected_files" "$work/files"
grep -q '^-rwxr-xr-x .* \./usr/bin/tablewright$' "$work/contents" || fail "program not executable"

version=$(dpkg-deb -f "$deb" Version)
[[ $(dpkg-deb -f "$deb" Package) == tablewright ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Maintainer) == "Tablewright developers <maintainers@tablewright.org>" ]] ||
  fail "maintainer"
[[ $(dpkg-deb -f "$deb" Depends) == *libc6* ]] || fail "no dependency on libc6"
echo "ok   metadata of version $version"

# Any error fails the check. No warning is left at lintian 2.116; the notes (I:) that stay are
# spelling-error-in-binary and typo-in-manual-page for "reserverd", which is the program's own
# message, kept as it is written; spelling-error-in-binary for "mor", a text of the C++
# runtime that the build links into the program; hardening-no-bindnow and
# hardening-no-fortify-functions, as the build takes no distribution hardening flags; and
# binary-has-unneeded-section for the compiler's .comment section, which stripping leaves.
command -v lintian >/dev/null || fail "lintian not found (scripts/setup.sh installs it)"
lintian --fail-on error --display-info --pedantic "$deb" || fail "lintian"
echo "ok   lintian"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/tablewright
cmp "$work/root/usr/share/doc/tablewright/examples/shop.sql" "$source_dir/examples/shop.sql" ||
  fail "packaged example schema differs from examples/shop.sql"
bash -c 'source "$1" && complete -p tablewright' _ \
  "$work/root/usr/share/bash-completion/completions/tablewright" >/dev/null ||
  fail "packaged completion does not register"
gzip -dc "$work/root/usr/share/man/man1/tablewright.1.gz" >"$work/tablewright.1" ||
  fail "packaged manual page is not gzip"
"$source_dir/tests/package/check_manual.sh" "$work/tablewright.1" || fail "packaged manual page"
# The copyright file carries the licence text of LICENSE, with the field's indent and its
# " ." for an empty line.
sed -n '/^License: Expat$/,$p' "$work/root/usr/share/doc/tablewright/copyright" |
  tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/licence"
sed -n '/^Permission/,$p' "$source_dir/LICENSE" >"$work/expected_licence"
same_bytes "licence text in the copyright file" "$work/expected_licence" "$work/licence"
echo "ok   unpacked"

mkdir "$work/run"
cp "$work/root/usr/share/doc/tablewright/examples/shop.sql" "$work/run/"
status=0
(cd "$work/run" && printf 'product\n1001\nEarl Grey'"'"'s\n4.25\n12\ny\n' |
  "$program" -i shop.sql inserts.sql >"$work/stdout" 2>"$work/stderr") || status=$?
[[ $status -eq 0 ]] || fail "exit status $status"
[[ ! -s $work/stderr ]] || { cat "$work/stderr" >&2; fail "unexpected standard error"; }

printf '%s' $'\n\nTable name\n\ncustomer\nproduct\norders\n' \
  $'\nType in the name of the table you want to make a query for [] ' \
  $'\nEnter value for sku (datatype INTEGER) ' \
  $'\nEnter value for title (datatype CHAR) ' \
  $'\nEnter value for price (datatype FLOAT) ' \
  $'\nEnter value for stock (datatype INTEGER) ' \
  $'\n\nAre you done entering data?(N/y)' \
  $'\nThank you for using Tablewright '"$version"$'.\n' >"$work/expected_stdout"
same_bytes "standard output of the unpacked program" "$work/expected_stdout" "$work/stdout"

update_page=$(sed -n 's/^TABLEWRIGHT_UPDATE_PAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
printf '%s\r\n' "/* This file made by Tablewright $version*/" \
  "/* go to $update_page for the latest updates */" "" "" \
  "INSERT INTO product(sku, title, price, stock) " \
  "VALUES(1001, 'Earl Grey\\'s', 4.250000, 12) ;" "" >"$work/expected_inserts"
same_bytes "output file of the unpacked program" "$work/expected_inserts" "$work/run/inserts.sql"
