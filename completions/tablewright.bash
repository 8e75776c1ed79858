# bash completion for tablewright: its options in both forms, file names for everything else.

_tablewright() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $cur == -* ]]; then
    local options="-i -u -d -a -p --insert-query --update-query --delete-query"
    options+=" --append-file --print-stdout"
    # --help and --version count only as the one argument after the program's name.
    ((COMP_CWORD == 1 && ${#COMP_WORDS[@]} == 2)) && options+=" --help --version"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

complete -F _tablewright tablewright
