# Sourced by the smoke tests, Linux and Windows alike.

# A high-score table at FILE that no game can reach: a game's end then
# never stops a test to ask for a name.
unreachable_table() {
  local file=$1 i
  mkdir -p "$(dirname "$file")"
  {
    printf 'veltrix high scores 1\nlast\tsmoke\n'
    for i in $(seq 10); do printf '9223372036854775807\t255\t2026-12-12\tsmoke %s\n' "$i"; done
  } >"$file"
}
