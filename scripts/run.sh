#!/usr/bin/env bash
# Builds KELM.AHP (installing what is missing) and starts it; its open dialog starts in the
# Data folder that holds the sample matrices.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh
exec build/bin/kelm-ahp "$@"
