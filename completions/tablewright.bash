# bash completion for tablewright: its options in both forms, file names for everything else.

_tablewright() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local dialects="mariadb mysql postgresql postgres sqlite"
  COMPREPLY=()
  # The shell may split --dialect=NAME at its "=" into three words, or keep it as one.
  if ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == "=" &&
      ${COMP_WORDS[COMP_CWORD - 2]} == --dialect ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$dialects" -- "$cur")
  elif ((COMP_CWORD >= 1)) && [[ $cur == "=" && ${COMP_WORDS[COMP_CWORD - 1]} == --dialect ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$dialects")
  elif ((COMP_CWORD >= 1)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == --dialect && $cur != -* ]]
  then
    # --dialect NAME, as two words
    mapfile -t COMPREPLY < <(compgen -W "$dialects" -- "$cur")
  elif [[ $cur == --dialect=* ]]; then
    mapfile -t COMPREPLY < <(compgen -P "--dialect=" -W "$dialects" -- "${cur#--dialect=}")
  elif [[ $cur == -* ]]; then
    local options="-i -u -d -a -p --insert-query --update-query --delete-query"
    options+=" --append-file --print-stdout --dialect= --transaction"
    # --help and --version count only as the one argument after the program's name.
    ((COMP_CWORD == 1 && ${#COMP_WORDS[@]} == 2)) && options+=" --help --version"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    # A name must follow --dialect= at once.
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == --dialect= ]] && compopt -o nospace 2>/dev/null
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}

complete -F _tablewright tablewright
