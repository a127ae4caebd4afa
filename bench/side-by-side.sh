# Sourced by the compare scripts: a scratch folder that goes when the script
# ends, another commit checked out in a git worktree inside it, and builds of
# this checkout and of that commit.
#
#   start_side_by_side NAME BASE   the folder $scratch, BASE in $scratch/src
#   build_this TARGET...           this checkout, in build/ (or $BUILD_DIR)
#   build_base TARGET...           the other commit, in $scratch/src/build

start_side_by_side() {
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap 'git worktree remove --force "$scratch/src" 2>/dev/null || true; rm -rf "$scratch"' EXIT
  git worktree add --quiet --detach "$scratch/src" "$2"
}

build_this() {
  bash scripts/build.sh "$@" >"$scratch/build-this.log" 2>&1 || { cat "$scratch/build-this.log" >&2; exit 1; }
}

# The base keeps its build folder inside its sources, as a checkout does, so
# that a compiler cache finds what the same sources compiled elsewhere.
build_base() {
  CCACHE_BASEDIR="$scratch/src" BUILD_DIR="$scratch/src/build" bash "$scratch/src/scripts/build.sh" "$@" \
    >"$scratch/build-base.log" 2>&1 || { cat "$scratch/build-base.log" >&2; exit 1; }
}
