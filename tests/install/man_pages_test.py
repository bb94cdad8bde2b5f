#!/usr/bin/python3
"""The manual pages against the programs: every long option that
`nchi --help` and `nchi-batch --help` print is described in the program's
English and Japanese page, each page names the project's version, and man
formats every page without a warning (as lintian checks it).

Arguments: the nchi program, the nchi-batch program, the folder of the pages
(man/, with ja/ in it), the project's version. Exits 77 (skipped) when man is
missing."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

if shutil.which("man") is None:
    print("SKIP: man is not installed (apt install man-db)")
    sys.exit(77)

NCHI, BATCH, MAN_DIR, VERSION = sys.argv[1:5]

# Options a page describes although --help does not list them (yet).
EXTRA_OPTIONS = {"nchi-batch": ["--progress", "--zoom", "--dpi"]}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def long_options(program):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   QT_QPA_PLATFORM="offscreen")
        r = subprocess.run([program, "--help"], env=env, capture_output=True)
    check(r.returncode == 0, f"{os.path.basename(program)} --help exits with {r.returncode}")
    text = r.stdout.decode("utf-8", "replace")
    return sorted(set(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", text)))


def man(page, width, warnings):
    """man's output for the page and what it wrote on standard error."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8",
           "MANROFFSEQ": "", "MANWIDTH": str(width)}
    if warnings:
        command = ["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page]
    else:
        command = ["man", "-E", "UTF-8", "-l", page]
    r = subprocess.run(command, env=env, capture_output=True, stdin=subprocess.DEVNULL)
    out = r.stdout.decode("utf-8", "replace")
    return r.returncode, re.sub(".\b", "", out), r.stderr.decode("utf-8", "replace")


for program in (NCHI, BATCH):
    name = os.path.basename(program)
    options = long_options(program)
    check(len(options) >= 2, f"{name} --help lists no long options")
    options += EXTRA_OPTIONS.get(name, [])
    for lang, folder in (("en", MAN_DIR), ("ja", os.path.join(MAN_DIR, "ja"))):
        page = os.path.join(folder, name + ".1")
        label = f"{lang}/{name}.1"
        if not os.path.isfile(page):
            check(False, f"{label}: missing")
            continue
        # warnings: the width lintian formats with and the usual one
        for width in (80, 120):
            status, _, err = man(page, width, warnings=True)
            check(status == 0 and err.strip() == "",
                  f"{label}: man at width {width} exits {status} with: {err.strip()}")
        # a wide page, so that an option is never cut at the end of a line
        _, text, _ = man(page, 1000, warnings=False)
        for option in options:
            found = re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", text)
            check(found is not None, f"{label}: {option} is not described")
        with open(page, encoding="utf-8") as f:
            th = [line for line in f if line.startswith(".TH ")]
        check(len(th) == 1 and f'"nchi {VERSION}"' in th[0],
              f"{label}: the .TH line does not name version {VERSION}: {th}")

if failures:
    print(f"man pages test: {len(failures)} failures")
    sys.exit(1)
print("man pages test: ok")
