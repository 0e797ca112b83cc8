#!/usr/bin/env bash
# `make run` takes RUN_FILES as written: spaces, a '$', a leading '-' and a linked folder, run after run; an
# empty one is refused with a reason; none touches another folder. Only the run step is made, on a build of
# stand-ins: the runner's one, as the demo does, fails on a folder that still holds a file of an earlier run.
# usage: make-run-odd-run-files.sh
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

build="$scratch/build"
mkdir -p "$build/platform/session_runner" "$build/platform/aax_host"
cat >"$build/platform/session_runner/plemvo_session" <<'EOF'
#!/usr/bin/env bash
# plemvo_session --files DIR SCRIPT
held=$(ls -A -- "$2")
[ "$held" = ".made-by-make-run" ] || { echo "the run folder was not emptied: $held"; exit 1; }
echo "a preset" >"$2/my-sound.vqrp"
EOF
printf '#!/bin/sh\n' >"$build/platform/aax_host/aax_host"
chmod +x "$build/platform/session_runner/plemvo_session" "$build/platform/aax_host/aax_host"

# A display is named, so that the stand-in runs without a server of its own.
run() { DISPLAY=:0 make --no-print-directory -s -C "$repo" -o build-run run BUILD="$build" "$@" 2>&1; }
runTwice() {
    for time in first second; do
        said=$("$@") || { echo "the $time run failed: '$said'"; return 1; }
    done
}

# A file named "my run" is no folder for the run, and "my", a folder of the user's, is not the one named.
mkdir "$scratch/my"
echo "the user's notes" >"$scratch/my/notes.txt"
echo "a file" >"$scratch/my run"

said=$(run RUN_FILES="$scratch/my run") && { echo "a file named as RUN_FILES was taken as the run folder"; exit 1; }
grep -qF "RUN_FILES=$scratch/my run is not a folder" <<<"$said" || { echo "RUN_FILES was not taken as written: '$said'"; exit 1; }
[ "$(ls -A "$scratch/my")" = "notes.txt" ] || { echo "the folder my was changed"; exit 1; }

said=$(run RUN_FILES=) && { echo "an empty RUN_FILES was taken"; exit 1; }
grep -qF "RUN_FILES is empty" <<<"$said" || { echo "no reason given for an empty RUN_FILES: '$said'"; exit 1; }
! grep -q "unbound variable" <<<"$said" || { echo "the script failed on its own words: '$said'"; exit 1; }

# A linked folder: the folder it names is the one emptied, and the link stays a link.
mkdir "$scratch/real"
ln -s "$scratch/real" "$scratch/linked"
runTwice run RUN_FILES="$scratch/linked" || exit 1
[ -L "$scratch/linked" ] || { echo "the link was replaced"; exit 1; }
[ -f "$scratch/real/my-sound.vqrp" ] || { echo "the run's files are not in the linked folder"; exit 1; }

# A '$' is no variable of make's.
runTwice run RUN_FILES="$scratch/dollar\$HOME" || exit 1
[ -f "$scratch/dollar\$HOME/my-sound.vqrp" ] || { echo "a '\$' in RUN_FILES was not taken as written: $(ls "$scratch")"; exit 1; }

# A name that starts with '-' is a folder, not an option (relative names are in the repository's folder, so
# the script is run from the scratch folder).
runTwice bash -c 'cd "$1" && "$2/scripts/run-demo.sh" "$3" -dash 2>&1' - "$scratch" "$repo" "$build" || exit 1
[ -f "$scratch/-dash/my-sound.vqrp" ] || { echo "RUN_FILES=-dash was not taken as written: $(ls "$scratch")"; exit 1; }
