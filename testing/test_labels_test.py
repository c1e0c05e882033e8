#!/usr/bin/env python3
"""Every test of the build has a label, so that CI stages and people choose
tests by label (ctest -L).

Usage: test_labels_test.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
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
