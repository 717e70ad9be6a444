#!/usr/bin/env bash
# Every relative link of the README and docs/ leads to a file that exists,
# and to a heading of it when it names one.
#   doc-links.sh SOURCE_DIR
set -uo pipefail
top=$1
faults=0

# A heading's anchor as the web views of a repository make it.
anchors_of() {
  sed -n 's/^#\{1,6\} \+//p' "$1" | tr '[:upper:]' '[:lower:]' |
    sed -e 's/[^[:alnum:] _-]//g' -e 's/ /-/g'
}

for page in "$top/README.md" "$top"/docs/*.md; do
  while read -r link; do
    target=${link%%#*}
    anchor=
    [[ $link == *#* ]] && anchor=${link#*#}
    if [[ -z $target ]]; then
      file=$page
    else
      file=$(dirname "$page")/$target
    fi
    if [[ ! -e $file ]]; then
      echo "${page#"$top"/}: the link $link leads nowhere"
      faults=$((faults + 1))
    elif [[ -n $anchor ]] && ! anchors_of "$file" | grep -qxF -- "$anchor"; then
      echo "${page#"$top"/}: the link $link names no heading of ${file#"$top"/}"
      faults=$((faults + 1))
    fi
  done < <(grep -o '](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/' | grep -v '^[a-z]*:')
done
((faults == 0)) && echo "every link resolves"
((faults == 0))
