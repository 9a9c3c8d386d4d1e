#!/bin/sh
# Installs what is missing, builds and starts lanqing. Arguments go to the program.
set -eu
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
exec ./build/src/lanqing "$@"
