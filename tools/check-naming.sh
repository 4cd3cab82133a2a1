#!/usr/bin/env bash
# Holds the game code (app, match, view, screens, shared) to its one naming scheme:
# MixedCase procedures and types, lowerCamel fields, variables and constants.
# The settings record keeps its own name, GameSettings. Usage: BUILD_DIR with
# compile_commands.json.
set -euo pipefail
build=${1:?usage: check-naming.sh BUILD_DIR}
cd "$(dirname "$0")/.."
config='{Checks: "-*,readability-identifier-naming", CheckOptions: [
  {key: readability-identifier-naming.FunctionCase, value: CamelCase},
  {key: readability-identifier-naming.StructCase, value: CamelCase},
  {key: readability-identifier-naming.TypeAliasCase, value: CamelCase},
  {key: readability-identifier-naming.MemberCase, value: camelBack},
  {key: readability-identifier-naming.ParameterCase, value: camelBack},
  {key: readability-identifier-naming.VariableCase, value: camelBack},
  {key: readability-identifier-naming.ConstexprVariableCase, value: camelBack},
  {key: readability-identifier-naming.GlobalVariableCase, value: camelBack},
  {key: readability-identifier-naming.GlobalVariableIgnoredRegexp, value: "^GameSettings$"}]}'
sources=$(ls app/*.cpp match/*.cpp view/*.cpp screens/*.cpp shared/*.cpp | grep -v '^app/main.cpp$')
# The build may be g++'s, whose flags clang does not all know.
clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option --config="$config" --warnings-as-errors='*' \
  --header-filter="$(pwd)/(app|match|view|screens|shared)/" $sources 2>/dev/null
echo "naming: 1 passed, 0 failed"
