#!/usr/bin/env python3
"""Every test of the build has a label, so that CI stages and people choose
tests by label (ctest -L).

Usage: test_labels_test.py CTEST BUILD_DIR
"""
import json
import os
import subprocess
import sys
import tempfile


def listing(ctest, build):
    """The tests as JSON, listed from a copy of the build's test files (the
    tree of CTestTestfile.cmake and the test lists they include, moved to
    the copy): ctest rewrites its logs wherever it lists tests, and the
    build's own logs are those of the suite running this test."""
    build = os.path.abspath(build)
    with tempfile.TemporaryDirectory() as copy:
        for folder, _, files in os.walk(build):
            for name in files:
                if name == "CTestTestfile.cmake" or name.endswith(("_include.cmake", "_tests.cmake")):
                    target = os.path.join(copy, os.path.relpath(folder, build))
                    os.makedirs(target, exist_ok=True)
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        text = f.read().replace(build + "/", copy + "/")
                    with open(os.path.join(target, name), "w", encoding="utf-8") as f:
                        f.write(text)
        return subprocess.run([ctest, "--test-dir", copy, "--show-only=json-v1"],
                              check=True, capture_output=True, text=True).stdout


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    tests = json.loads(listing(ctest, build))["tests"]
    unlabelled = [t["name"] for t in tests
                  if not any(p["name"] == "LABELS" and p["value"] for p in t.get("properties", []))]
    for name in unlabelled:
        print(f"{name}: no label", file=sys.stderr)
    if not tests:
        print("no tests listed", file=sys.stderr)
        return 1
    return 1 if unlabelled else 0


if __name__ == "__main__":
    sys.exit(main())
