# Steps the install tests share: an installed tree seen by a desktop of its
# own, and the Exec line of a desktop entry read as a desktop reads it.
# Sourced; the test defines fail.

# Installs the build tree BUILD into PREFIX, refreshes the file-type and the
# menu databases there as a desktop's package triggers would, and points the
# XDG folders at it and at empty folders under SCRATCH, so the machine's own
# settings and installed programs play no part. LOG gets the output.
install_desktop_tree() {
  local build=$1 prefix=$2 scratch=$3 log=$4
  cmake --install "$build" --prefix "$prefix" >"$log" 2>&1 || { cat "$log" >&2; fail "install failed"; }
  mkdir -p "$scratch/data-home" "$scratch/config-home" "$scratch/config-dirs"
  # The system's own types stay, as on a desktop, so that a saved game is
  # seen to be more than the plain text its contents look like. Set first:
  # update-desktop-database warns of a folder outside them.
  export XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$scratch/data-home"
  export XDG_CONFIG_HOME="$scratch/config-home" XDG_CONFIG_DIRS="$scratch/config-dirs"
  # Both print their complaints about the files they read and go on.
  update-mime-database "$prefix/share/mime" >>"$log" 2>"$scratch/mime.err" \
    || fail "update-mime-database failed: $(cat "$scratch/mime.err")"
  [[ ! -s "$scratch/mime.err" ]] || fail "update-mime-database complains: $(cat "$scratch/mime.err")"
  update-desktop-database "$prefix/share/applications" >>"$log" 2>"$scratch/desktop.err" \
    || fail "update-desktop-database failed: $(cat "$scratch/desktop.err")"
  [[ ! -s "$scratch/desktop.err" ]] || fail "update-desktop-database complains: $(cat "$scratch/desktop.err")"
}

# The words of an Exec value, one a line, unescaped and unquoted as the
# Desktop Entry Specification says; %f becomes FILE, or nothing without one.
exec_words() {
  local value=$1 file=${2-} unescaped='' word='' quoted=0 had_file=0 i c
  for ((i = 0; i < ${#value}; i++)); do
    c=${value:i:1}
    if [[ $c == '\' ]]; then
      ((i++)) || true
      case ${value:i:1} in s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; *) c=${value:i:1} ;; esac
    fi
    unescaped+=$c
  done
  for ((i = 0; i < ${#unescaped}; i++)); do
    c=${unescaped:i:1}
    if ((quoted)); then
      if [[ $c == '\' ]]; then ((i++)) || true; word+=${unescaped:i:1}
      elif [[ $c == '"' ]]; then quoted=0
      else word+=$c; fi
    elif [[ $c == '"' ]]; then quoted=1
    elif [[ $c == ' ' ]]; then [[ -n $word ]] && printf '%s\n' "$word"; word=''
    elif [[ $c == '%' ]]; then
      ((i++)) || true
      case ${unescaped:i:1} in
        %) word+=% ;;
        # A field code stands as an argument of its own.
        f) [[ -z $word && ( $((i + 1)) -ge ${#unescaped} || ${unescaped:i+1:1} == ' ' ) ]] \
             || fail "%f is not an argument of its own in Exec: $value"
           had_file=1
           [[ -n $file ]] && printf '%s\n' "$file" ;;
        *) fail "unexpected field code in Exec: $value" ;;
      esac
    else word+=$c; fi
  done
  ((quoted)) && fail "unclosed quote in Exec: $value"
  [[ -n $word ]] && printf '%s\n' "$word"
  [[ -z $file ]] || ((had_file)) || fail "the Exec line passes no file: $value"
  return 0
}
