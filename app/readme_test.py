#!/usr/bin/env python3
"""The README stays short and true to the program.

Checks that README.md has at most 300 lines of at most 100 characters, that
its option table names exactly the options `main --help` prints, with the
same defaults, that its relative links lead to files and the source paths it
and docs/*.md name exist (files move), and that its first two commands are
the install-build-run line and `bash .ci/test.sh`, the command CI runs.

Usage: readme_test.py MAIN SOURCE_DIR
"""
import os
import re
import subprocess
import sys

MAX_LINES = 300
MAX_WIDTH = 100


def help_options(main):
    """{long name: (short name or None, default or None)} from --help."""
    text = subprocess.run([main, "--help"], capture_output=True, text=True, check=True).stdout
    options = {}
    for line in text.splitlines():
        m = re.match(r"\s+(?:-(\w) \[ )?--([\w-]+)(?: \])?(?: arg)?(?: \(=([^)]*)\))?", line)
        if m:
            options[m.group(2)] = (m.group(1), m.group(3))
    return options


def table_options(readme):
    """The same, from the README's option table (rows whose first cell is options)."""
    options = {}
    for line in readme:
        if not line.startswith("| `-"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        names = re.findall(r"`(-{1,2}[\w-]+)`", cells[0])
        longs = [n[2:] for n in names if n.startswith("--")]
        shorts = [n[1:] for n in names if not n.startswith("--")]
        default = cells[1].strip("`") if len(cells) > 2 else ""
        for name in longs:
            options[name] = (shorts[0] if shorts else None, default or None)
    return options


def main():
    main_binary, source = sys.argv[1], sys.argv[2]
    path = os.path.join(source, "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    problems = []
    if len(lines) > MAX_LINES:
        problems.append(f"README.md has {len(lines)} lines, more than {MAX_LINES}")
    for number, line in enumerate(lines, 1):
        if len(line) > MAX_WIDTH:
            problems.append(f"README.md line {number} has {len(line)} characters")

    wanted, given = help_options(main_binary), table_options(lines)
    if not wanted:
        problems.append("no options read from --help")
    for name, (short, default) in wanted.items():
        if name not in given:
            problems.append(f"the option table lacks --{name}")
            continue
        if given[name][0] != short:
            problems.append(f"--{name}: short name {given[name][0]} in the table, {short} in --help")
        # Options with a value and no default show "none" in the table.
        table_default = given[name][1]
        if default is not None and table_default != default:
            problems.append(f"--{name}: default {table_default} in the table, {default} in --help")
    for name in given:
        if name not in wanted:
            problems.append(f"the option table names --{name}, which --help does not")

    for target in re.findall(r"\]\(([^)#:]+)(?:#[^)]*)?\)", text):
        if not os.path.exists(os.path.join(source, target)):
            problems.append(f"README.md links to {target}, which does not exist")

    # Paths named in the README and the docs it leads to must still exist.
    folders = "app|bench|docs|flow|input|layers|layout|model|output|rule|testing|tools|view|window"
    for name in ["README.md"] + sorted(os.listdir(os.path.join(source, "docs"))):
        doc = os.path.join(source, name if name == "README.md" else os.path.join("docs", name))
        if not doc.endswith(".md"):
            continue
        with open(doc, encoding="utf-8") as f:
            named = re.findall(r"`((?:%s|\.ci)/[\w./-]*)`" % folders, f.read())
        for target in named:
            if not os.path.exists(os.path.join(source, target)):
                problems.append(f"{name} names {target}, which does not exist")

    blocks = re.findall(r"\n\n((?:    .*\n)+)", text)
    commands = [" ".join(b.split()) for b in blocks[:2]]
    if len(commands) < 2 or not commands[0].startswith("bash .ci/install-deps.sh &&") \
            or "--target main" not in commands[0] or "./build/app/main" not in commands[0]:
        problems.append("the first command does not install, build main and run it")
    if len(commands) < 2 or commands[1] != "bash .ci/test.sh":
        problems.append("the second command is not bash .ci/test.sh")
    with open(os.path.join(source, ".ci", "run"), encoding="utf-8") as f:
        if "bash .ci/test.sh" not in f.read():
            problems.append(".ci/run does not run bash .ci/test.sh")

    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
