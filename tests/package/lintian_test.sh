#!/usr/bin/env bash
# Checks the built package with lintian: errors fail, warnings and notes are printed only.
set -euo pipefail
lintian --fail-on error --display-info "$1"/*.deb
