#!/usr/bin/env bash
# `make run` builds what scripts/run-demo.sh runs (the runner, the AAX module and the AAX host) and no test or
# benchmark, so that a new user's first command does not wait for them. What its build step would build is
# asked of the build's own rules. usage: make-run-builds-only-what-it-runs.sh BUILD_DIR
set -uo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="$1"

step=$(make --no-print-directory -n -C "$repo" -o configured run BUILD="$build" | grep -- "cmake --build")
[ -n "$step" ] || { echo "make run builds nothing"; exit 1; }
[[ "$step" == *" --target "* ]] || { echo "make run builds every target: $step"; exit 1; }

# Every command the targets need, whether up to date or not.
commands=$(ninja -C "$build" -t commands ${step##* --target }) || { echo "no such targets: $step"; exit 1; }
outputs=$(grep -oE -- " -o [^ ]+" <<<"$commands" | cut -c5-)

for needed in platform/session_runner/plemvo_session platform/aax_host/aax_host \
    PLEMVO.aaxplugin/Contents/x86_64-linux/PLEMVO.so; do
    grep -qxF "$needed" <<<"$outputs" || { echo "make run does not build $needed, which it runs"; exit 1; }
done

others=$(grep -E "^(tests|bench|fuzz|tools/shots)/" <<<"$outputs")
[ -z "$others" ] || { echo "make run builds what it does not run:"; head -n 20 <<<"$others"; exit 1; }
